#pragma once

#include <QDialog>

class IListenerPage;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ValueListCombo;

// The modal page-setup dialog: the template page's width, height and document type. OK
// sends one page event to the page listener (the page viewer), which applies it; the dialog
// closes only when the event is still accepted afterwards. A box without a number, a size
// not above 0, a failure or a refusal keeps it open without a message of its own. Cancel
// and the close box send nothing. The listener is not owned.
class frmPageSetup : public QDialog {
public:
    explicit frmPageSetup(QWidget* parent = nullptr);

    void addListenerPage(IListenerPage* voListener) { moListener = voListener; }
    // In the page's unit.
    void setPageSize(float vsngHeight, float vsngWidth);
    // The page's unit (4 characters, 5 inches, 7 centimetres), shown beside the sizes.
    void setUnit(qint32 vlUnit);
    // Chooses the document type of that code (0 slip, 1 ticket, 2 double ticket).
    void setDocumentType(qint32 vlDocumentType);

    QDoubleSpinBox* tdbWidth() const { return m_width; }
    QDoubleSpinBox* tdbHeight() const { return m_height; }
    ValueListCombo* vlcDocumentTypes() const { return m_documentTypes; }
    QPushButton* cmdOk() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillDocumentTypes();
    void layOut();
    // As wide as the box must be to show its value, and any page size up to 9999.99, whole.
    static int fittingWidth(const QDoubleSpinBox* voBox);
    // Widens a label to its caption when that is wider.
    static void widenToCaption(QLabel* voLabel);
    void centreButtons(int viDialogWidth);
    void okClicked();
    // Sends the event and answers whether it was accepted.
    bool sendResizePage(float vsngWidth, float vsngHeight, qint32 vlDocumentType);

    // A size as the page gave it and as its box shows it, rounded to two decimals. A box
    // still showing it gives back the page's own size: the rounded one would move the page
    // edge to the next grid step.
    struct GivenSize {
        float exact = 1.0f;
        double shown = 1.0;
    };
    static float sizeIn(const QDoubleSpinBox* voBox, const GivenSize& vGiven);

    IListenerPage* moListener = nullptr;
    float msngRightMargin = 20; // twips
    GivenSize m_givenWidth;
    GivenSize m_givenHeight;

    QGroupBox* m_pageSize;
    QLabel* m_widthLabel;
    QDoubleSpinBox* m_width;
    QLabel* m_heightLabel;
    QDoubleSpinBox* m_height;
    QGroupBox* m_others;
    QLabel* m_documentTypeLabel;
    ValueListCombo* m_documentTypes;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
