// The "Seçenekler" window: the options of the sizing side by side with the
// current sizing (session::Session::ComparisonNow). A tool window of the
// sizing window, not modal, opened from "HESAP" › "Seçenekler…"; nothing of
// the sizing window moves for it.
//
// A table: a column for the current sizing ("Şu anki") and one an option
// (the recommended one's heading says so), a row a compared figure, the
// best of a row bold with a star; under it the notes (a stale sheet, an
// implausible input, a price that cannot be used). The commands: add the
// current sizing as an option, apply the chosen option ("Bu seçeneği
// uygula": its inputs become the current ones), remove it, rename it,
// make it the recommended one. The comparison follows every action on the
// sheet and every change of the economic inputs while the window shows.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace gh::ui {

class SizingWindow;

class OptionsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit OptionsWindow(SizingWindow& window);

  // Shows the window (beside the sizing window the first time), raises it.
  void Open();

  QTableWidget* table() const { return table_; }
  QLabel* notes() const { return notes_; }
  QPushButton* addButton() const { return add_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* renameButton() const { return rename_; }
  QPushButton* recommendButton() const { return recommend_; }

  // The option of the table's current column, or -1 (the current sizing, none).
  int ChosenOption() const;
  void ChooseOption(int option);
  // Renames the chosen option without asking (the rename button asks).
  void RenameChosen(const QString& name);

  // The comparison for the sheet and inputs as they stand.
  void Refresh();

 private:
  void AddCurrent();
  void ApplyChosen();
  void RemoveChosen();
  void AskRename();
  void RecommendChosen();
  void ShowButtons();
  // The table's least size, its columns and rows measured first unless not `measure`.
  void FitTable(bool measure = true);

  SizingWindow& window_;
  QTableWidget* table_ = nullptr;
  QLabel* notes_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* recommend_ = nullptr;
  bool placed_ = false;
};

}  // namespace gh::ui
