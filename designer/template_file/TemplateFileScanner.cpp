#include "TemplateFileScanner.h"

#include "TemplateDocument.h"

#include <QIODevice>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {
// What a byte is to the scanner, looked up once per byte in the loops that run over most
// of a file.
enum CharClass : std::uint8_t {
    StartsName = 1, // in ASCII only: a name beyond it is declined
    ContinuesName = 2,
    Blank = 4,
    EndsAttributeRun = 8, // what an attribute value reads otherwise, or may not hold
    EndsTextRun = 16, // the same in a text
    // What ends the plain run of a value in double or single quotes: its quote, or what
    // an attribute value reads otherwise.
    EndsDoubleQuotedRun = 32,
    EndsSingleQuotedRun = 64
};

constexpr std::array<std::uint8_t, 256> charClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[std::size_t(c)] = StartsName | ContinuesName;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[std::size_t(c)] = StartsName | ContinuesName;
    for (const char c : {'_', ':'})
        classes[std::size_t(c)] = StartsName | ContinuesName;
    for (int c = '0'; c <= '9'; ++c)
        classes[std::size_t(c)] = ContinuesName;
    for (const char c : {'-', '.'})
        classes[std::size_t(c)] = ContinuesName;
    for (const char c : {' ', '\t', '\r', '\n'})
        classes[std::size_t(c)] = Blank;
    for (const char c : {'&', '\r', '\n', '\t', '<', '\0'})
        classes[std::size_t(std::uint8_t(c))] |= EndsAttributeRun;
    for (const char c : {'&', '\r', '\0'})
        classes[std::size_t(std::uint8_t(c))] |= EndsTextRun;
    for (std::size_t c = 0; c < classes.size(); ++c)
        if (classes[c] & EndsAttributeRun)
            classes[c] |= EndsDoubleQuotedRun | EndsSingleQuotedRun;
    classes[std::size_t('"')] |= EndsDoubleQuotedRun;
    classes[std::size_t('\'')] |= EndsSingleQuotedRun;
    return classes;
}();

bool is(char c, CharClass vClass)
{
    return charClasses[std::uint8_t(c)] & vClass;
}

bool isBlank(char c)
{
    return is(c, Blank);
}

// Where the name from p on ends; p itself when none starts there.
const char* nameEnd(const char* p)
{
    if (!is(*p, StartsName))
        return p;
    while (is(*++p, ContinuesName)) {
    }
    return p;
}

bool startsWith(const char* p, const char* pEnd, std::string_view vsText)
{
    return std::size_t(pEnd - p) >= vsText.size() && std::memcmp(p, vsText.data(), vsText.size()) == 0;
}

const char* find(const char* p, const char* pEnd, std::string_view vsText)
{
    const std::string_view within(p, std::size_t(pEnd - p));
    const std::size_t at = within.find(vsText);
    return at == std::string_view::npos ? nullptr : p + at;
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// A character reference from p (just past "&#") to its ";", which p then points past;
// false for a form the scanner does not take (no digits, too many, no code point of
// XML's characters).
bool characterReference(const char*& p, const char* pEnd, std::string& out)
{
    const bool hex = p < pEnd && *p == 'x';
    if (hex)
        ++p;
    const char* digits = p;
    std::uint32_t code = 0;
    for (; p < pEnd && p - digits < 8; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            code = code * (hex ? 16 : 10) + std::uint32_t(c - '0');
        else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            code = code * 16 + std::uint32_t((c | 0x20) - 'a' + 10);
        else
            break;
    }
    if (p == digits || p >= pEnd || *p != ';')
        return false;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    appendUtf8(out, code);
    ++p;
    return true;
}

// The encoding a declaration names, when it names one: only UTF-8 is read here.
bool declaresOtherEncoding(const char* p, const char* pEnd)
{
    const char* at = find(p, pEnd, "encoding");
    if (!at)
        return false;
    at += 8;
    while (at < pEnd && isBlank(*at))
        ++at;
    if (at == pEnd || *at++ != '=')
        return true;
    while (at < pEnd && isBlank(*at))
        ++at;
    if (pEnd - at < 7 || (*at != '"' && *at != '\'') || at[6] != *at)
        return true;
    const char name[] = "utf-8";
    for (int i = 0; i < 5; ++i)
        if ((at[1 + i] | 0x20) != name[i] && at[1 + i] != name[i])
            return true;
    return find(at + 7, pEnd, "encoding") != nullptr;
}
}

std::uint32_t TemplateFileScanner::Interned::hashOf(const char* vsText, std::size_t vLength)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ vLength;
    std::size_t i = 0;
    for (; i + 8 <= vLength; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, vsText + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    // The last bytes, as one word where there are enough.
    std::uint64_t tail = 0;
    if (vLength >= 8)
        std::memcpy(&tail, vsText + vLength - 8, 8);
    else
        for (; i < vLength; ++i)
            tail = (tail << 8) | std::uint8_t(vsText[i]);
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 29;
    return std::uint32_t(hash ^ (hash >> 32));
}

std::size_t TemplateFileScanner::Interned::slotOf(std::uint32_t vHash) const
{
    const std::size_t mask = mEntries.size() - 1;
    std::size_t i = std::size_t(vHash) & mask;
    while (mEntries[i].position != 0)
        i = (i + 1) & mask;
    return i;
}

std::uint32_t TemplateFileScanner::Interned::find(const char* vsText, std::size_t vLength, Place& vPlace) const
{
    vPlace.hash = hashOf(vsText, vLength);
    const std::size_t mask = mEntries.size() - 1;
    for (std::size_t i = std::size_t(vPlace.hash) & mask;; i = (i + 1) & mask) {
        const Entry& entry = mEntries[i];
        if (entry.position == 0) {
            vPlace.slot = i;
            return 0;
        }
        if (entry.hash == vPlace.hash && entry.length == vLength &&
            std::memcmp(mKeys.data() + entry.key, vsText, vLength) == 0)
            return entry.position;
    }
}

std::uint32_t TemplateFileScanner::Interned::insert(Place vPlace, const char* vsText, std::size_t vLength,
                                                    std::uint32_t vPosition)
{
    if ((mUsed + 1) * 2 > mEntries.size()) {
        grow();
        vPlace.slot = slotOf(vPlace.hash);
    }
    Entry& entry = mEntries[vPlace.slot];
    entry.hash = vPlace.hash;
    entry.key = std::uint32_t(mKeys.size());
    entry.length = std::uint32_t(vLength);
    entry.position = vPosition;
    mKeys.append(vsText, vLength);
    ++mUsed;
    return entry.key;
}

void TemplateFileScanner::Interned::clear()
{
    if (mEntries.size() > KeptEntries) {
        mEntries = std::vector<Entry>(InitialEntries);
        std::string().swap(mKeys);
    } else if (mUsed != 0) {
        // A table emptied at the end of a read is not emptied again at the start of the next.
        std::fill(mEntries.begin(), mEntries.end(), Entry{});
        mKeys.clear();
    }
    mUsed = 0;
}

void TemplateFileScanner::Interned::reserve(std::size_t vEntries, std::size_t vKeyBytes)
{
    // At most half full, as insert keeps it.
    if (vEntries * 2 > mEntries.size())
        mEntries = std::vector<Entry>(std::bit_ceil(vEntries * 2));
    mKeys.reserve(vKeyBytes);
}

void TemplateFileScanner::Interned::grow()
{
    std::vector<Entry> old(mEntries.size() * 2);
    old.swap(mEntries);
    for (const Entry& entry : old)
        if (entry.position != 0)
            mEntries[slotOf(entry.hash)] = entry;
}

bool TemplateFileScanner::read(QIODevice& voDevice, TemplateDocument& voDocument, std::size_t vWindow)
{
    mpDevice = &voDevice;
    mpDocument = &voDocument;
    voDocument.clear();
    // A unit longer than the window doubles it. Of the same size as the last read's, it is
    // taken as it stands: only the terminator needs a value, the rest is read into.
    mWindow.resize(std::max<std::size_t>(vWindow, 16) + 1);
    mPosition = mEnd = mWindow.data();
    mWindow.front() = '\0';
    mAtEnd = false;
    mDeclined = false;
    mDepth = 0;
    mRootSeen = false;
    mOpenNames.clear();
    // What the tables hold are positions in this document.
    mNames.clear();
    mTagTexts.clear();
    mTags.clear();
    // The distinct tags and their texts, in the room a file of the size mostly needs for
    // them, taken at once: grown step by step, a large file's would be copied and touched
    // about twice over. Its texts take as much as its document's; a large template holds a
    // distinct tag in some 300 bytes (each control's own id, and the values its row differs
    // in), a small one in fewer, whose table is kept from the last read. The table is
    // filled as it is made, so a huge file of other content does not make one beyond 16 MB.
    if (!voDevice.isSequential()) {
        const std::size_t bytes = std::size_t(std::max<qint64>(voDevice.size(), 0));
        const std::size_t tags = std::min<std::size_t>(bytes / 320, std::size_t(1) << 19);
        mTagTexts.reserve(tags, bytes / 6);
        mTags.reserve(tags);
    }
    mLastTag = -1;
    maRecentNames.fill(RecentName{});
    while (!mDeclined) {
        if (mPosition == mEnd) {
            if (mAtEnd)
                break;
            refill(mPosition);
            continue;
        }
        if (!takeUnit() && !mDeclined) {
            // The window ends within the unit: taken again with more of the device.
            if (mAtEnd)
                mDeclined = true;
            else
                refill(mPosition);
        }
    }
    const bool taken = !mDeclined && mRootSeen && mDepth == 0 && voDocument.finish() && !voDocument.tooLarge();
    releaseLarge();
    return taken;
}

void TemplateFileScanner::releaseLarge()
{
    if (mWindow.capacity() > KeptWindow)
        std::vector<char>().swap(mWindow);
    if (mTags.capacity() > Interned::KeptEntries / 2)
        std::vector<Tag>().swap(mTags);
    if (mDecoded.capacity() > KeptWindow)
        std::string().swap(mDecoded);
    if (mOpenNames.capacity() > KeptWindow / sizeof(std::uint32_t))
        std::vector<std::uint32_t>().swap(mOpenNames);
    mTagTexts.clear();
    mNames.clear();
}

bool TemplateFileScanner::refill(const char* vsKeep)
{
    const std::size_t kept = std::size_t(mEnd - vsKeep);
    std::memmove(mWindow.data(), vsKeep, kept);
    if (kept + 1 >= mWindow.size())
        mWindow.resize(mWindow.size() * 2);
    const qint64 got = mpDevice->read(mWindow.data() + kept, qint64(mWindow.size() - 1 - kept));
    if (got < 0)
        mDeclined = true;
    mAtEnd = got <= 0;
    mPosition = mWindow.data();
    mEnd = mPosition + kept + (got > 0 ? got : 0);
    mWindow[std::size_t(mEnd - mPosition)] = '\0';
    return got > 0;
}

bool TemplateFileScanner::takeUnit()
{
    const char* p = mPosition;
    if (*p != '<')
        return takeText(p);
    // Enough to tell the kind of markup.
    if (mEnd - p < 9 && !mAtEnd)
        return false;
    if (p[1] == '/')
        return takeEndTag(p);
    // Most units are tags.
    if (p[1] != '?' && p[1] != '!')
        return takeStartTag(p);
    if (p[1] == '?')
        return takeSkipped(p, "?>", false);
    if (startsWith(p, mEnd, "<!--"))
        return takeSkipped(p, "--", true);
    if (startsWith(p, mEnd, "<![CDATA["))
        return takeCdata(p);
    mDeclined = true; // a document type, or no markup
    return false;
}

const char* TemplateFileScanner::scanAttributes(const char* p)
{
    mAttributeSpans.clear();
    for (;;) {
        const char* q = p;
        while (isBlank(*q))
            ++q;
        if (*q == '>')
            return q;
        if (*q == '/' && q[1] == '>')
            return q + 1;
        // An attribute, after a blank: a name, "=" and a quoted value.
        const char* nameStop = nameEnd(q);
        if (q == p || nameStop == q || *nameStop != '=' || (nameStop[1] != '"' && nameStop[1] != '\'')) {
            // Where the window ends, the rest may still make a tag: read again with more.
            mDeclined = nameStop + 1 < mEnd;
            return nullptr;
        }
        const char quote = nameStop[1];
        const char* value = nameStop + 2;
        // The value's plain run, in one scan up to its quote; a value that reads otherwise
        // ends at the next such quote, which may lie beyond the window.
        const CharClass runEnds = quote == '"' ? EndsDoubleQuotedRun : EndsSingleQuotedRun;
        const char* valueEnd = value;
        while (!is(*valueEnd, runEnds))
            ++valueEnd;
        const bool plain = *valueEnd == quote;
        if (!plain) {
            valueEnd = static_cast<const char*>(std::memchr(valueEnd, quote, std::size_t(mEnd - valueEnd)));
            if (!valueEnd)
                return nullptr;
        }
        mAttributeSpans.push_back(AttributeSpan{q, nameStop, value, valueEnd, plain});
        p = valueEnd + 1;
    }
}

// In line in takeStartTag, as followed is: both run for nearly every start tag of a file.
inline std::int32_t TemplateFileScanner::guessedTag(std::int32_t vGuess, const char* vsText) const
{
    if (vGuess < 0)
        return -1;
    const Tag& tag = mTags[std::size_t(vGuess)];
    // The end, then the text: no more and no less than the tag's text. Another tag mostly
    // has another length, so its end is not where this one's is, and its text is not read.
    if (std::size_t(mEnd - vsText) < tag.length + 2)
        return -1;
    const char* after = vsText + tag.length;
    if (*after != '>' && (after[0] != '/' || after[1] != '>'))
        return -1;
    return std::memcmp(vsText, mTagTexts.keyAt(tag.key), tag.length) == 0 ? vGuess : -1;
}

bool TemplateFileScanner::takeStartTag(const char* p)
{
    if (mDepth == 0 && mRootSeen) {
        mDeclined = true; // a second top element
        return false;
    }
    const char* text = p + 1;
    std::int32_t known = -1;
    std::int32_t expected = -1;
    if (mLastTag >= 0) {
        const Tag& last = mTags[std::size_t(mLastTag)];
        expected = last.next;
        known = guessedTag(last.next, text);
        if (known < 0)
            known = guessedTag(last.nextBefore, text);
    }
    const char* close = nullptr;
    if (known >= 0) {
        close = text + mTags[std::size_t(known)].length;
        close += *close == '/' ? 1 : 0;
    } else {
        const char* nameStop = nameEnd(text);
        if (nameStop == mEnd)
            return false;
        if (nameStop == text) {
            mDeclined = true;
            return false;
        }
        close = scanAttributes(nameStop);
        if (!close)
            return false;
        known = tagOf(text, nameStop, close > nameStop && close[-1] == '/' ? close - 1 : close, expected);
        if (mDeclined)
            return false;
    }
    followed(known);
    const Tag& tag = mTags[std::size_t(known)];
    mRootSeen = true;
    if (close[-1] == '/') {
        mpDocument->addEmptyElement(tag.name, tag.attributes);
    } else {
        mpDocument->openElement(tag.name, tag.attributes);
        ++mDepth;
        mOpenNames.push_back(tag.name);
    }
    mPosition = close + 1;
    return true;
}

inline void TemplateFileScanner::followed(std::int32_t vTag)
{
    if (mLastTag >= 0) {
        Tag& last = mTags[std::size_t(mLastTag)];
        if (last.next != vTag) {
            last.nextBefore = last.next;
            last.next = vTag;
        }
    }
    mLastTag = vTag;
}

std::int32_t TemplateFileScanner::tagOf(const char* vsName, const char* vsNameEnd, const char* vsEnd,
                                       std::int32_t vStandsFor)
{
    const std::size_t length = std::size_t(vsEnd - vsName);
    Interned::Place slot{};
    if (const std::uint32_t found = mTagTexts.find(vsName, length, slot))
        return std::int32_t(found - 1);
    Tag tag{};
    tag.attributes = mAttributeSpans.empty() ? TemplateDocument::NoAttributes : decodeAttributes();
    if (mDeclined)
        return -1;
    tag.name = nameText(vsName, vsNameEnd);
    tag.length = std::uint32_t(length);
    tag.key = mTagTexts.insert(slot, vsName, length, std::uint32_t(mTags.size() + 1));
    // A new tag mostly stands where the expected one stood (another id, another row), so
    // it is expected to be followed as that one was.
    if (vStandsFor >= 0) {
        tag.next = mTags[std::size_t(vStandsFor)].next;
        tag.nextBefore = mTags[std::size_t(vStandsFor)].nextBefore;
    }
    mTags.push_back(tag);
    return std::int32_t(mTags.size() - 1);
}

bool TemplateFileScanner::takeEndTag(const char* p)
{
    if (mDepth == 0) {
        mDeclined = true;
        return false;
    }
    // The open element's name, read along: a whole name, the name of the end tag.
    const char* open = mpDocument->textAt(mOpenNames.back());
    const char* q = p + 2;
    for (; *open != '\0' && *open == *q; ++open)
        ++q;
    if (q == mEnd)
        return false;
    if (*open != '\0' || is(*q, ContinuesName)) {
        mDeclined = true; // tags that do not match
        return false;
    }
    while (isBlank(*q))
        ++q;
    if (q == mEnd)
        return false;
    if (*q != '>') {
        mDeclined = true;
        return false;
    }
    mpDocument->closeElement();
    mOpenNames.pop_back();
    --mDepth;
    mPosition = q + 1;
    return true;
}

bool TemplateFileScanner::takeText(const char* p)
{
    const void* markup = std::memchr(p, '<', std::size_t(mEnd - p));
    if (!markup && !mAtEnd)
        return false;
    const char* end = markup ? static_cast<const char*>(markup) : mEnd;
    const char* q = p;
    while (q < end && isBlank(*q))
        ++q;
    // Blanks alone make no node.
    if (q < end) {
        if (mDepth == 0) {
            mDeclined = true;
            return false;
        }
        const std::uint32_t characters = decodedText(p, end, false);
        if (mDeclined)
            return false;
        mpDocument->addCharacters(pugi::node_pcdata, characters);
    }
    mPosition = end;
    return true;
}

bool TemplateFileScanner::takeSkipped(const char* p, std::string_view vsClose, bool vbComment)
{
    const char* contentBegin = p + (vbComment ? 4 : 2);
    const char* close = find(contentBegin, mEnd, vsClose);
    if (!close)
        return false;
    if (vbComment) {
        // A comment holds no "--", does not end with "-", and holds no NUL (pugixml ends there).
        if (close + 2 == mEnd)
            return false;
        if (close[2] != '>' || std::memchr(contentBegin, '\0', std::size_t(close - contentBegin))) {
            mDeclined = true;
            return false;
        }
        mPosition = close + 3;
        return true;
    }
    // A processing instruction, at the top only: a target, then blanks or the end.
    const char* target = nameEnd(contentBegin);
    if (target == contentBegin || (target != close && !isBlank(*target)) || mDepth != 0 ||
        declaresOtherEncoding(target, close) || std::memchr(target, '\0', std::size_t(close - target))) {
        mDeclined = true;
        return false;
    }
    mPosition = close + 2;
    return true;
}

bool TemplateFileScanner::takeCdata(const char* p)
{
    const char* contentBegin = p + 9;
    const char* close = find(contentBegin, mEnd, "]]>");
    if (!close)
        return false;
    mDecoded.clear();
    for (const char* q = contentBegin; q < close; ++q) {
        if (*q == '\0') {
            mDeclined = true;
            return false;
        }
        if (*q != '\r') {
            mDecoded += *q;
            continue;
        }
        mDecoded += '\n';
        if (q + 1 < close && q[1] == '\n')
            ++q;
    }
    if (mDepth == 0) {
        mDeclined = true;
        return false;
    }
    mpDocument->addCharacters(pugi::node_cdata, mpDocument->addText(mDecoded.data(), mDecoded.size()));
    mPosition = close + 3;
    return true;
}

std::uint32_t TemplateFileScanner::decodeAttributes()
{
    // An element names each attribute once: a tag that repeats one is declined, and refused
    // where a declined file is judged. A tag of the few a template's tags have is compared
    // pair by pair, one of many by its sorted names.
    const auto nameOf = [](const AttributeSpan& a) { return std::string_view(a.name, std::size_t(a.nameEnd - a.name)); };
    bool repeats = false;
    if (mAttributeSpans.size() <= 8) {
        for (auto a = mAttributeSpans.cbegin(); a != mAttributeSpans.cend() && !repeats; ++a)
            for (auto b = a + 1; b != mAttributeSpans.cend() && !repeats; ++b)
                repeats = nameOf(*a) == nameOf(*b);
    } else {
        std::vector<std::string_view> names;
        names.reserve(mAttributeSpans.size());
        for (const AttributeSpan& attribute : mAttributeSpans)
            names.push_back(nameOf(attribute));
        std::sort(names.begin(), names.end());
        repeats = std::adjacent_find(names.begin(), names.end()) != names.end();
    }
    if (repeats) {
        mDeclined = true;
        return 0;
    }
    mpDocument->beginAttributes();
    for (const AttributeSpan& attribute : mAttributeSpans) {
        const std::uint32_t value =
            attribute.plain ? mpDocument->addText(attribute.value, std::size_t(attribute.valueEnd - attribute.value))
                            : decodedText(attribute.value, attribute.valueEnd, true);
        if (mDeclined)
            return 0;
        mpDocument->addAttribute(nameText(attribute.name, attribute.nameEnd), value);
    }
    return mpDocument->endAttributes();
}

std::uint32_t TemplateFileScanner::decodedText(const char* vsBegin, const char* vsEnd, bool vbAttribute)
{
    const CharClass ends = vbAttribute ? EndsAttributeRun : EndsTextRun;
    const char* p = vsBegin;
    while (p < vsEnd && !is(*p, ends))
        ++p;
    // Mostly nothing to resolve: the text as it stands.
    if (p == vsEnd)
        return mpDocument->addText(vsBegin, std::size_t(vsEnd - vsBegin));
    mDecoded.assign(vsBegin, std::size_t(p - vsBegin));
    if (!decode(p, vsEnd, vbAttribute)) {
        mDeclined = true;
        return 0;
    }
    return mpDocument->addText(mDecoded.data(), mDecoded.size());
}

bool TemplateFileScanner::decode(const char* p, const char* vsEnd, bool vbAttribute)
{
    while (p < vsEnd) {
        // The plain run up to the next character that reads otherwise, copied at once.
        const char* run = p;
        const CharClass ends = vbAttribute ? EndsAttributeRun : EndsTextRun;
        while (p < vsEnd && !is(*p, ends))
            ++p;
        mDecoded.append(run, std::size_t(p - run));
        if (p == vsEnd)
            break;
        const char c = *p;
        if (c == '\0' || (c == '<' && vbAttribute))
            return false;
        if (c == '\r') {
            mDecoded += vbAttribute ? ' ' : '\n';
            p += p + 1 < vsEnd && p[1] == '\n' ? 2 : 1;
        } else if (c == '\n' || c == '\t') {
            mDecoded += ' ';
            ++p;
        } else if (p + 1 < vsEnd && p[1] == '#') {
            p += 2;
            if (!characterReference(p, vsEnd, mDecoded))
                return false;
        } else {
            static constexpr std::pair<std::string_view, char> entities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
            const auto known = std::find_if(std::begin(entities), std::end(entities),
                                            [&](const auto& e) { return startsWith(p, vsEnd, e.first); });
            if (known == std::end(entities))
                return false;
            mDecoded += known->second;
            p += known->first.size();
        }
    }
    return true;
}

// In line in the decoding of attributes: most names are the ones met last.
inline std::uint32_t TemplateFileScanner::nameText(const char* vsBegin, const char* vsEnd)
{
    const std::size_t length = std::size_t(vsEnd - vsBegin);
    RecentName& recent = maRecentNames[(length * 7 + std::size_t(vsBegin[0]) + std::size_t(vsEnd[-1]) * 3) & 63];
    // Known by its length first, then compared as a block: a free place has length 0,
    // which no name has.
    if (recent.length == length && std::memcmp(mpDocument->textAt(recent.position), vsBegin, length) == 0)
        return recent.position;
    recent.position = internedName(vsBegin, length);
    recent.length = recent.position != 0 ? std::uint32_t(length) : 0;
    return recent.position;
}

std::uint32_t TemplateFileScanner::internedName(const char* vsText, std::size_t vLength)
{
    Interned::Place slot{};
    std::uint32_t position = mNames.find(vsText, vLength, slot);
    if (position == 0) {
        position = mpDocument->addText(vsText, vLength);
        if (position != 0)
            mNames.insert(slot, vsText, vLength, position);
    }
    return position;
}
