#pragma once

#include "catalogue_hooks.h"
#include "form_window.h"

#include <QStringList>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TfrmLawDetail;

// The exam-point catalogue: the grid of catalogue entries with their figures, the search,
// and for one entry its exam points with their texts (the detail view inside this window),
// narrowed to the key points on request, from which one exam point is practised.
// Its only exit is "退出(&E)".
class TfrmLawsFaGui : public FormWindow {
    Q_OBJECT
  public:
    explicit TfrmLawsFaGui(QWidget* parent = nullptr);
    ~TfrmLawsFaGui() override;

    void setHooks(const CatalogueHooks& hooks) { hooks_ = hooks; }

    // Columns, their titles and widths for the screen mode.
    void SetupGrid();
    // The grid from tab_fgmc in the order of bh, CatalogIds in step with its rows; false
    // (grid unchanged) when the catalogue is empty.
    bool LoadCatalogue();
    // The first row (0-based) whose name holds the search text; it becomes the current
    // row. -1 when the search is blank or nothing matches.
    int FindRow();
    // true: the catalogue grid; false: the detail view of the current entry.
    void SwitchView(bool catalogue);
    // Lists all exam points (`showingKeyPoints`: the key points are listed now) or only the
    // key points (q at least KeyPointThreshold). False when that leaves nothing to list.
    bool ApplyKeyPointFilter(bool showingKeyPoints);

    void m_btnFindClick();
    void m_btnSelectClick();
    void m_btnMostClick();
    void m_btnQuestionClick();
    void m_btnBackClick();
    void m_btnExitClick();

    // The entry id of each grid row, as stored.
    QStringList CatalogIds;
    int KeyPointThreshold = 0;
    // The key-point toggle: only key points are listed.
    bool keyPointsListed() const { return keyPointsListed_; }
    bool inDetailMode() const { return detail_ != nullptr; }

    TfrmLawDetail* detail() const { return detail_.get(); }

    QLabel* m_Ltiltle;
    QTableWidget* m_grid;
    QFrame* m_pMuLu;
    QLineEdit* m_editFind;
    QPushButton* m_btnFind;
    QPushButton* m_btnSelect;
    QPushButton* m_btnMost;
    QPushButton* m_btnQuestion;
    QPushButton* m_btnBack;
    QPushButton* m_btnExit;

  protected:
    void FormShow() override;
    void FormClose() override;

  private:
    void buildLayout();
    void openEntry(const QString& id);
    void showExamPoints();
    void readExamPointsAgain();
    void setKeyPointToggle(bool listed);
    QString keyPointFilter() const;

    CatalogueHooks hooks_;
    QString entryId_;
    bool keyPointsListed_ = false;
    // Declared last: freed before the window's children, of which it is one.
    std::unique_ptr<TfrmLawDetail> detail_;
};

// The catalogue window while it is open (the window reference).
inline TfrmLawsFaGui* frmLawsFaGui = nullptr;

// The "ksdg" and "zsd" commands: the catalogue, modal, freed when it closes.
void OpenCatalogue(const CatalogueHooks& hooks);
