#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class TemplateDocument;

// Reads an XML file into a TemplateDocument in one pass over a window of it, so the file's
// text is never held whole. Takes the XML that template files hold: UTF-8 without a byte
// order mark or a declared encoding; elements, attributes, texts with the predefined
// entities and character references, CDATA, comments and processing instructions (both
// skipped); its tree is the one pugixml builds of the same bytes with its default options.
// Anything else, malformed or merely unusual (a document type, a name outside ASCII, a "<"
// in an attribute value, a repeated attribute, a NUL byte), it declines: the caller then
// asks pugixml, and refuses what pugixml takes but XML does not.
// One scanner reads file after file: what it takes for a small one (the window, the tables)
// serves the next, so a printer's repeated opens of a ticket allocate none of it again.
class TemplateFileScanner {
public:
    // False when it declines or the device fails; the document is then not to be used.
    // vWindow: the bytes read at a time.
    bool read(QIODevice& voDevice, TemplateDocument& voDocument, std::size_t vWindow);

private:
    // An attribute of the start tag being read, where the window holds it.
    struct AttributeSpan {
        const char* name;
        const char* nameEnd;
        const char* value; // past its opening quote
        const char* valueEnd; // at its closing quote
        bool plain; // nothing in it to resolve
    };
    // The attributes of the start tag from p (past its name) on into mAttributeSpans, in one
    // scan that finds where the tag ends: its ">"; nullptr when the window ends first, or
    // with mDeclined for a tag of another form.
    const char* scanAttributes(const char* p);
    // The next unit from mPosition on, taken whole or not at all: false when the window
    // ends within it, and mDeclined when it is not taken.
    bool takeUnit();
    bool takeStartTag(const char* p);
    bool takeEndTag(const char* p);
    bool takeText(const char* p);
    bool takeSkipped(const char* p, std::string_view vsClose, bool vbComment);
    bool takeCdata(const char* p);
    // The start tags met, by their text from the name to the end (without the "/" of an
    // empty element's): the elements of a template repeat a few tags, mostly in the order
    // they were met before, so a tag is mostly known by comparing its text with the one
    // that followed the tag before it, or else by a look-up, and decoded once.
    struct Tag {
        std::uint32_t key; // the text, in the table's keys
        std::uint32_t length;
        std::uint32_t name;
        std::uint32_t attributes;
        // The tags that followed this one the last two times.
        std::int32_t next = -1;
        std::int32_t nextBefore = -1;
    };
    // The tag whose text starts at vsText and ends right before a ">" or "/>", or -1.
    std::int32_t guessedTag(std::int32_t vGuess, const char* vsText) const;
    // vStandsFor: the tag expected where this one stands, or -1.
    std::int32_t tagOf(const char* vsName, const char* vsNameEnd, const char* vsEnd, std::int32_t vStandsFor);
    void followed(std::int32_t vTag);
    // The attributes scanned last, into the document.
    std::uint32_t decodeAttributes();
    // Decoded characters: entities and character references resolved, line ends as XML
    // reads them (in an attribute value every blank becomes a space), as a text of the
    // document; 0 for a text the scanner does not take, with mDeclined.
    std::uint32_t decodedText(const char* vsBegin, const char* vsEnd, bool vbAttribute);
    // Appends the rest from p on, resolved, to mDecoded; false for what is not taken.
    bool decode(const char* p, const char* vsEnd, bool vbAttribute);
    std::uint32_t nameText(const char* vsBegin, const char* vsEnd);
    // A name not met last: from the table of names, added to the document when new.
    std::uint32_t internedName(const char* vsText, std::size_t vLength);
    // More of the device into the window, keeping it from vsKeep on; false at the end.
    bool refill(const char* vsKeep);
    // Drops the room a large file took, and what the tables hold.
    void releaseLarge();
    static constexpr std::size_t KeptWindow = std::size_t(1) << 16;

    // An open-addressed table from texts to the document's positions for them.
    class Interned {
    public:
        // Where a text goes in the table, found and not.
        struct Place {
            std::uint32_t hash;
            std::size_t slot;
        };
        // The position held for the text, or 0 with vPlace where it goes.
        std::uint32_t find(const char* vsText, std::size_t vLength, Place& vPlace) const;
        // Answers where the key's text is kept.
        std::uint32_t insert(Place vPlace, const char* vsText, std::size_t vLength, std::uint32_t vPosition);
        const char* keyAt(std::uint32_t vKey) const { return mKeys.data() + vKey; }
        // Empty again; the room of a small table is kept.
        void clear();
        // Room for this many entries, with keys of this many bytes in all; of an empty table.
        void reserve(std::size_t vEntries, std::size_t vKeyBytes);
        static constexpr std::size_t InitialEntries = 64;
        static constexpr std::size_t KeptEntries = 1024;

    private:
        // 16 bytes: a large template's table outgrows the caches, and each look-up of a new
        // tag misses in it.
        struct Entry {
            std::uint32_t hash = 0;
            std::uint32_t key = 0; // in mKeys
            std::uint32_t length = 0;
            std::uint32_t position = 0; // 0: free
        };
        static std::uint32_t hashOf(const char* vsText, std::size_t vLength);
        std::size_t slotOf(std::uint32_t vHash) const;
        void grow();
        std::vector<Entry> mEntries = std::vector<Entry>(InitialEntries);
        std::size_t mUsed = 0;
        std::string mKeys;
    };

    QIODevice* mpDevice = nullptr;
    TemplateDocument* mpDocument = nullptr;
    std::vector<char> mWindow;
    const char* mPosition = nullptr;
    const char* mEnd = nullptr; // where the window's bytes end; a NUL follows
    bool mAtEnd = false; // the device has no more
    bool mDeclined = false;
    int mDepth = 0;
    bool mRootSeen = false;
    std::string mDecoded;
    std::vector<AttributeSpan> mAttributeSpans;
    std::vector<std::uint32_t> mOpenNames; // positions of the open elements' names
    Interned mNames;
    // The names met last, by their length and first and last letters: a file holds a few.
    struct RecentName {
        std::uint32_t position = 0; // 0: none
        std::uint32_t length = 0;
    };
    std::array<RecentName, 64> maRecentNames{};
    Interned mTagTexts; // to the position of the tag in mTags, plus 1
    std::vector<Tag> mTags;
    std::int32_t mLastTag = -1;
};
