/*
 * Builds the options dialog and keeps its table in step with the session's comparison. The
 * constructor wires the five command buttons to private slots, and refreshes on the sizing
 * window's actionEnded, economicInputsChanged and optionsChanged signals only while the dialog is
 * visible; Open refreshes first, so a hidden dialog does no work and still never shows old
 * figures. Column 0 of the table is the current sizing and column k+1 is option k, which
 * ChosenOption and ChooseOption translate. Adding, removing, renaming and recommending emit
 * optionsChanged on the sizing window, which brings the refresh; applying goes through the
 * window's Act instead.
 */
#include "ui/options_window.hpp"

#include <QDialogButtonBox>
#include <vector>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/texts.hpp"
#include "ui/message_box.hpp"
#include "ui/sizing_window.hpp"
#include "ui/style.hpp"

namespace gh::ui {

namespace {

// Converts by explicit length, so the view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QPushButton* Button(std::string_view text, const char* name) {
  auto* button = new QPushButton(Q(text));
  button->setObjectName(QLatin1String(name));
  // With autoDefault off, a focused command button does not become the dialog's default for Enter.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// A Qt::Tool child of the sizing window, not modal, so the sheet stays usable while the comparison
// shows.
OptionsWindow::OptionsWindow(SizingWindow& window) : QDialog(&window, Qt::Tool), window_(window) {
  setObjectName(QStringLiteral("OptionsWindow"));
  setWindowTitle(Q(session::text::kOptionsTitle));
  setModal(false);
  setFont(FaceFont(9));

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("OptionsTable"));
  table_->setAccessibleName(Q(session::text::kOptionsTitle));
  // Read-only cells; a click selects one whole column, since a column is one option or the current
  // sizing.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(false);
  // Any move of the current cell re-decides which option commands are enabled.
  connect(table_, &QTableWidget::currentCellChanged, this, [this] { ShowButtons(); });

  notes_ = new QLabel;
  notes_->setObjectName(QStringLiteral("OptionsNotes"));
  notes_->setTextFormat(Qt::PlainText);
  notes_->setWordWrap(true);
  notes_->setStyleSheet(QStringLiteral("color: #a00000;"));

  add_ = Button(session::text::kAddCurrentAsOption, "AddOption");
  apply_ = Button(session::text::kApplyOption, "ApplyOption");
  remove_ = Button(session::text::kRemoveOption, "RemoveOption");
  rename_ = Button(session::text::kRenameOption, "RenameOption");
  recommend_ = Button(session::text::kRecommendOption, "RecommendOption");
  connect(add_, &QPushButton::clicked, this, &OptionsWindow::AddCurrent);
  connect(apply_, &QPushButton::clicked, this, &OptionsWindow::ApplyChosen);
  connect(remove_, &QPushButton::clicked, this, &OptionsWindow::RemoveChosen);
  connect(rename_, &QPushButton::clicked, this, &OptionsWindow::AskRename);
  connect(recommend_, &QPushButton::clicked, this, &OptionsWindow::RecommendChosen);

  auto* commands = new QHBoxLayout;
  for (QPushButton* button : {add_, apply_, remove_, rename_, recommend_}) commands->addWidget(button);
  commands->addStretch();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close only hides the dialog, so placed_ and its position survive to the next Open.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 1);
  layout->addWidget(notes_);
  layout->addLayout(commands);
  layout->addWidget(buttons);

  connect(&window, &SizingWindow::actionEnded, this, [this] {
    if (isVisible()) Refresh();
  });
  connect(&window, &SizingWindow::economicInputsChanged, this, [this] {
    if (isVisible()) Refresh();
  });
  connect(&window, &SizingWindow::optionsChanged, this, [this] {
    if (isVisible()) Refresh();
  });
}

void OptionsWindow::Open() {
  Refresh();
  // Placed on the first opening only: adjustSize takes the refreshed table's minimum size, then
  // the dialog goes 8 px in from the bottom-left corner of the available area of the sizing
  // window's screen; later openings keep wherever it was moved.
  if (!placed_) {
    placed_ = true;
    adjustSize();
    if (QScreen* screen = window_.screen()) {
      const QRect area = screen->availableGeometry();
      move(area.left() + 8, area.bottom() - height() - 8);
    }
  }
  show();
  raise();
  activateWindow();
}

// Column 3 gives option 2; column 0 (the current sizing) and no current column (-1) both give -1.
int OptionsWindow::ChosenOption() const {
  const int column = table_->currentColumn();
  return column >= 1 ? column - 1 : -1;
}

// Row 0 of column option + 1, so -1 selects the current sizing's column.
void OptionsWindow::ChooseOption(int option) { table_->setCurrentCell(0, option + 1); }

// Only what changed is touched: the table is made anew when its columns or
// rows change, else a cell takes its text only when it differs, and only a
// column whose texts changed is measured again (a keystroke changes the
// current sizing's column alone).
void OptionsWindow::Refresh() {
  // Read before any clear(), which drops the current cell, so the choice can be restored below.
  const int chosen = table_->currentColumn();
  const session::Comparison comparison = window_.session().ComparisonNow();
  const int columns = static_cast<int>(comparison.columns.size());
  const int rows = static_cast<int>(comparison.rows.size());
  // A change in the number of options or of compared figures rebuilds the whole table.
  const bool remade = table_->columnCount() != columns || table_->rowCount() != rows;
  if (remade) {
    table_->clear();
    table_->setColumnCount(columns);
    table_->setRowCount(rows);
  }
  // One flag per column, all set after a rebuild, otherwise set only when a text or the bold state
  // of that column changes.
  std::vector<bool> changed(static_cast<std::size_t>(columns), remade);
  const auto setText = [&](QTableWidgetItem* item, const QString& text, int column) {
    if (item->text() == text) return;
    item->setText(text);
    changed[static_cast<std::size_t>(column)] = true;
  };
  for (int c = 0; c < columns; ++c) {
    const session::ComparedColumn& column = comparison.columns[static_cast<std::size_t>(c)];
    QString heading = QString::fromStdString(column.name);
    if (column.recommended) heading += QStringLiteral("\n(") + Q(session::text::kRecommended) + QLatin1Char(')');
    // Header items are created once per column and then only retitled.
    if (!table_->horizontalHeaderItem(c)) table_->setHorizontalHeaderItem(c, new QTableWidgetItem);
    setText(table_->horizontalHeaderItem(c), heading, c);
  }
  for (int r = 0; r < rows; ++r) {
    const session::ComparisonRow& row = comparison.rows[static_cast<std::size_t>(r)];
    // Row captions are written only on a rebuild; with unchanged counts the existing captions
    // stay.
    if (remade) {
      QString caption = QString::fromStdString(row.caption);
      if (!row.unit.empty()) caption += QStringLiteral(" (") + QString::fromStdString(row.unit) + QLatin1Char(')');
      table_->setVerticalHeaderItem(r, new QTableWidgetItem(caption));
    }
    for (int c = 0; c < columns; ++c) {
      // The row's best value gets the mark and a bold font, and either change flags its column for
      // measuring.
      const bool best = row.best[static_cast<std::size_t>(c)];
      QString text = QString::fromStdString(row.texts[static_cast<std::size_t>(c)]);
      if (best) text += QLatin1Char(' ') + Q(session::text::kBestMark);
      QTableWidgetItem* item = table_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c, item);
      }
      setText(item, text, c);
      if (item->font().bold() != best) {
        QFont font = item->font();
        font.setBold(best);
        item->setFont(font);
        changed[static_cast<std::size_t>(c)] = true;
      }
    }
  }
  QStringList notes;
  for (const std::string& note : comparison.notes) notes << QString::fromStdString(note);
  const QString noteText = notes.join(QLatin1Char('\n'));
  if (notes_->text() != noteText) notes_->setText(noteText);
  notes_->setVisible(!notes.isEmpty());
  // The old column is chosen again when it still exists: column 2 survives a rebuild to three
  // columns, column 4 after a removal leaves no current column.
  if (remade && chosen >= 0 && chosen < columns) table_->setCurrentCell(0, chosen);
  // A rebuild measures every column and row; otherwise only flagged columns are resized, and
  // FitTable then skips measuring.
  if (remade) {
    FitTable();
  } else {
    bool any = false;
    for (int c = 0; c < columns; ++c)
      if (changed[static_cast<std::size_t>(c)]) {
        table_->resizeColumnToContents(c);
        any = true;
      }
    if (any) FitTable(false);
  }
  // Last, so the buttons follow the selection and the option count just set.
  ShowButtons();
}

// The whole table without scrolling, as far as the screen allows.
void OptionsWindow::FitTable(bool measure) {
  if (measure) {
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
  }
  // Width is the row-header width, every column and both frame borders; the height is added up the
  // same way from the column header and rows.
  int width = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth();
  for (int c = 0; c < table_->columnCount(); ++c) width += table_->columnWidth(c);
  int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  for (int r = 0; r < table_->rowCount(); ++r) height += table_->rowHeight(r);
  if (const QScreen* screen = window_.screen()) {
    const QRect area = screen->availableGeometry();
    // Capped at the available area less 48 px across and 160 px down; beyond that the table
    // scrolls.
    width = std::min(width, area.width() - 48);
    height = std::min(height, area.height() - 160);
  }
  // A minimum size, so the layout grows the dialog to show the whole table where it fits.
  table_->setMinimumSize(width, height);
}

void OptionsWindow::ShowButtons() {
  const bool option = ChosenOption() >= 0;
  // Adding depends only on the option count against session::kMaxOptions; the other four commands
  // need a chosen option.
  add_->setEnabled(window_.session().options().size() < session::kMaxOptions);
  for (QPushButton* button : {apply_, remove_, rename_, recommend_}) button->setEnabled(option);
}

void OptionsWindow::AddCurrent() {
  // The result holds either the new option's index or the text of a refusal.
  const auto added = window_.session().AddCurrentAsOption();
  if (const auto* refusal = std::get_if<std::string>(&added)) {
    ShowNotice(this, QStringLiteral("OptionsFullMessage"), QString::fromStdString(*refusal));
    return;
  }
  // Emitted first so the refresh creates the new column; only then can ChooseOption select column
  // index + 1.
  emit window_.optionsChanged();
  ChooseOption(static_cast<int>(std::get<std::size_t>(added)));
}

void OptionsWindow::ApplyChosen() {
  const int option = ChosenOption();
  if (option < 0) return;
  // This command emits no optionsChanged itself; the change reaches the sheet through the window's
  // Act.
  window_.Act([option](session::Session& s) { return s.ApplyOption(static_cast<std::size_t>(option)); });
}

void OptionsWindow::RemoveChosen() {
  const int option = ChosenOption();
  // Nothing is emitted when no option is chosen or the session refuses the removal.
  if (option < 0 || !window_.session().RemoveOption(static_cast<std::size_t>(option))) return;
  emit window_.optionsChanged();
}

void OptionsWindow::RenameChosen(const QString& name) {
  const int option = ChosenOption();
  // A blank or all-space name is ignored; the stored name is trimmed, so "  A " becomes "A".
  if (option < 0 || name.trimmed().isEmpty()) return;
  if (window_.session().RenameOption(static_cast<std::size_t>(option), name.trimmed().toStdString()))
    emit window_.optionsChanged();
}

void OptionsWindow::AskRename() {
  const int option = ChosenOption();
  if (option < 0) return;
  bool ok = false;
  // Prefilled with the option's present name; Cancel leaves ok false and nothing changes.
  const QString name = QInputDialog::getText(
      this, Q(session::text::kOptionsTitle), Q(session::text::kRenameOption), QLineEdit::Normal,
      QString::fromStdString(window_.session().options()[static_cast<std::size_t>(option)].name), &ok);
  if (ok) RenameChosen(name);
}

void OptionsWindow::RecommendChosen() {
  const int option = ChosenOption();
  if (option < 0) return;
  const auto now = window_.session().recommendedOption();
  // Again on the recommended one takes the recommendation back.
  const std::optional<std::size_t> next =
      now == static_cast<std::size_t>(option) ? std::nullopt : std::optional<std::size_t>(option);
  // Emitted only when the session accepts the new recommendation.
  if (window_.session().RecommendOption(next)) emit window_.optionsChanged();
}

}  // namespace gh::ui
