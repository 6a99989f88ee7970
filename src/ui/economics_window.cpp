/*
 * Builds and runs a non-modal tool window for the economic inputs, the quote and installer
 * details, the price and the result figures. User edits flow out: text boxes' textEdited and the
 * fuel list's index change go to the sizing window's SetEconomicInput, and installer boxes go to
 * the session's SetInstaller. Results flow in: Refresh reads the session's EconomicsNow and price
 * block, then fills units, placeholders, problem lines, prices and figures after each ended action
 * and after the economic inputs change. ShowInputs writes the stored texts back into the boxes
 * under the showing_ flag, so those writes are not taken as edits.
 */
#include "ui/economics_window.hpp"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "session/fields_file.hpp"
#include "session/file_writer.hpp"
#include "session/report_document.hpp"
#include "session/texts.hpp"
#include "sheet/cells.hpp"
#include "ui/cell_widgets.hpp"
#include "ui/message_box.hpp"
#include "ui/notice_line.hpp"
#include "ui/sizing_files.hpp"
#include "ui/sizing_window.hpp"
#include "ui/style.hpp"

namespace gh::ui {

namespace {

// Converts by pointer and length, so the view needs no terminating zero.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }


// The caption names `buddy` as its buddy, so the label's mnemonic, if its text has one, moves the
// focus to that box.
QLabel* Caption(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setBuddy(buddy);
  return label;
}

QLineEdit* TextBox(const QString& name) {
  auto* box = new QLineEdit;
  box->setAccessibleName(name);
  // Typing stops at the same limit a sheet cell has.
  box->setMaxLength(static_cast<int>(gh::kMaxCellText));
  return box;
}

// The combo box's row of each fuel: row 0 is the empty choice (no fuel).
int FuelRow(const std::string& text) {
  // Example: an empty text gives row 0, and a fuel whose enum value is 2 gives row 3. A name
  // FuelNamed does not know gives -1, which setCurrentIndex takes as no current item.
  if (text.empty()) return 0;
  const std::optional<session::Fuel> fuel = session::FuelNamed(text);
  return fuel ? static_cast<int>(*fuel) + 1 : -1;
}

}  // namespace

// Parented to the sizing window with Qt::Tool, so it is a tool window of that window.
EconomicsWindow::EconomicsWindow(SizingWindow& window) : QDialog(&window, Qt::Tool), window_(window) {
  setObjectName(QStringLiteral("EconomicsWindow"));
  setWindowTitle(QStringLiteral("Ekonomi"));
  // Non-modal, so the sizing window stays usable while this one is open.
  setModal(false);
  setFont(FaceFont(9));

  auto* inputsGroup = new QGroupBox(QStringLiteral("Yakıt ve fiyatlar"));
  auto* inputsGrid = new QGridLayout(inputsGroup);
  BuildInputs(inputsGrid);

  auto* quoteGroup = new QGroupBox(QStringLiteral("Teklif"));
  auto* quoteGrid = new QGridLayout(quoteGroup);
  BuildQuote(quoteGrid);

  auto* installerGroup = new QGroupBox(QStringLiteral("Tesisatçı"));
  auto* installerGrid = new QGridLayout(installerGroup);
  BuildInstaller(installerGrid);

  staleNotice_ = new NoticeLine;
  staleNotice_->setObjectName(QStringLiteral("EconomicsStaleNotice"));
  staleNotice_->setFont(FaceFont(9, true));
  // Keeps at least the height of one line of its bold font plus 6 pixels.
  staleNotice_->setMinimumHeight(staleNotice_->fontMetrics().height() + 6);
  staleNotice_->SetText(Q(session::text::kEconomicsStaleNotice));

  auto* pricesGroup = new QGroupBox(QStringLiteral("Fiyat"));
  auto* pricesGrid = new QGridLayout(pricesGroup);
  BuildPrices(pricesGrid);

  auto* figuresGroup = new QGroupBox(QStringLiteral("Sonuçlar"));
  auto* figuresGrid = new QGridLayout(figuresGroup);
  BuildFigures(figuresGrid);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  close->setText(QStringLiteral("Kapat"));
  close->setAutoDefault(false);  // Return in a box closes nothing
  // Close emits rejected, and reject only hides the dialog, so Open can show it again in the place
  // it had.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* right = new QVBoxLayout;
  right->addWidget(quoteGroup);
  right->addWidget(installerGroup);
  right->addStretch(1);
  // The price under the inputs it comes from.
  auto* left = new QVBoxLayout;
  left->addWidget(inputsGroup, 1);
  left->addWidget(pricesGroup);
  auto* above = new QHBoxLayout;
  above->addLayout(left, 1);
  above->addLayout(right, 1);
  // Why the limits (each box's tooltip names its own) are where they are.
  auto* limits = new QLabel(Q(session::kEconomicLimitsWhyTurkish));
  limits->setObjectName(QStringLiteral("EconomicLimits"));
  limits->setWordWrap(true);
  limits->setTextFormat(Qt::PlainText);
  limits->setFont(FaceFont(8));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(above);
  layout->addWidget(limits);
  layout->addWidget(staleNotice_);
  layout->addWidget(figuresGroup);
  layout->addWidget(buttons);
  // The window cannot be made smaller than its layout needs.
  layout->setSizeConstraint(QLayout::SetMinimumSize);

  // Must follow every Build call, because it chains the widgets those calls create.
  BuildTabOrder();

  // F5, saving and printing work here as in the sizing window.
  addActions({window.recomputeAction(), window.files()->saveAction(), window.files()->saveAsAction(),
              window.files()->printAction()});

  // Boxes are filled with the stored texts first; then Refresh shows the units, placeholders and
  // problems computed for them.
  ShowInputs();
  Refresh();
  connect(&window, &SizingWindow::actionEnded, this, &EconomicsWindow::Refresh);
  // A change of the inputs that did not come through this window's boxes is written into them,
  // then the results are read again.
  connect(&window, &SizingWindow::economicInputsChanged, this, [this] {
    ShowInputs();
    Refresh();
  });
}

void EconomicsWindow::BuildInputs(QGridLayout* grid) {
  using session::kEconomicInputs;
  fuel_ = new QComboBox;
  fuel_->setObjectName(QStringLiteral("EconomicFuel"));
  fuel_->setAccessibleName(Q(kEconomicInputs[session::econ::Fuel].caption));
  // Row 0 is the empty choice, and the fuels follow in kFuels order; FuelRow and FuelPicked both
  // count on this offset of one.
  fuel_->addItem(QString());
  for (const session::FuelInfo& info : session::kFuels) fuel_->addItem(Q(info.name));
  // Also fires for the program's own setCurrentIndex in ShowInputs; FuelPicked ignores that
  // through showing_.
  connect(fuel_, &QComboBox::currentIndexChanged, this, &EconomicsWindow::FuelPicked);

  // The rows before kQuoteInputsFrom are the priced inputs. The fuel row has the list rather than
  // a text box, so its inputs_ entry is not set here, and ShowInputs and Refresh skip it by a null
  // check.
  for (std::size_t row = 0; row < session::kQuoteInputsFrom; ++row) {
    const session::EconomicInputInfo& info = kEconomicInputs[row];
    QWidget* box = fuel_;
    if (row != session::econ::Fuel) {
      inputs_[row] = TextBox(Q(info.caption));
      inputs_[row]->setObjectName(QStringLiteral("Economic:") + Q(info.fileKey));
      inputs_[row]->setAlignment(Qt::AlignRight);
      inputs_[row]->setToolTip(Q(session::EconomicRangeText(row)));
      // textEdited, not textChanged: the program's setText in ShowInputs raises no edit.
      connect(inputs_[row], &QLineEdit::textEdited, this, [this, row](const QString& text) { InputEdited(row, text); });
      box = inputs_[row];
    }
    const int line = static_cast<int>(2 * row);
    grid->addWidget(Caption(Q(info.caption), box), line, 0);
    grid->addWidget(box, line, 1);
    units_[row] = new QLabel;
    // Reserves the width of a long unit text, so the column does not jump when Refresh changes
    // units.
    units_[row]->setMinimumWidth(units_[row]->fontMetrics().horizontalAdvance(QStringLiteral("TL/kWh")));
    grid->addWidget(units_[row], line, 2);
    problems_[row] = new QLabel;
    problems_[row]->setObjectName(QStringLiteral("EconomicProblem:") + Q(info.fileKey));
    problems_[row]->setWordWrap(true);
    QPalette palette = problems_[row]->palette();
    palette.setColor(QPalette::WindowText, QColor(160, 0, 0));
    problems_[row]->setPalette(palette);
    // Stays hidden until Refresh has a problem text for this row.
    problems_[row]->hide();
    grid->addWidget(problems_[row], line + 1, 0, 1, 3);
  }
  grid->setColumnStretch(1, 1);
  // Stretch on the line after the last problem line keeps the rows packed at the top of the group.
  grid->setRowStretch(static_cast<int>(2 * session::kQuoteInputsFrom), 1);
}

QLineEdit* EconomicsWindow::AddTextRow(QGridLayout* grid, int line, const QString& caption) {
  QLineEdit* box = TextBox(caption);
  // An address of some forty letters shows whole.
  box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 40);
  grid->addWidget(Caption(caption, box), line, 0);
  grid->addWidget(box, line, 1);
  return box;
}

void EconomicsWindow::BuildQuote(QGridLayout* grid) {
  for (std::size_t row = session::kQuoteInputsFrom; row < session::kEconomicInputCount; ++row) {
    const session::EconomicInputInfo& info = session::kEconomicInputs[row];
    inputs_[row] = AddTextRow(grid, static_cast<int>(row - session::kQuoteInputsFrom), Q(info.caption));
    inputs_[row]->setObjectName(QStringLiteral("Economic:") + Q(info.fileKey));
    connect(inputs_[row], &QLineEdit::textEdited, this, [this, row](const QString& text) { InputEdited(row, text); });
  }
  // An empty date box stands for today; the placeholder says so in the expected format.
  inputs_[session::econ::QuoteDate]->setPlaceholderText(QStringLiteral("gg.aa.yyyy (bugün)"));
  inputs_[session::econ::ValidUntil]->setPlaceholderText(
      QStringLiteral("gg.aa.yyyy (teklif tarihinden %1 gün sonra)").arg(session::kQuoteValidDays));
  grid->setColumnStretch(1, 1);
}

void EconomicsWindow::BuildInstaller(QGridLayout* grid) {
  for (std::size_t i = 0; i < installer_.size(); ++i) {
    const session::InstallerField& field = session::kInstallerFields[i];
    // The box shows the field's own caption; its accessible name puts a fixed word before that
    // caption in lower case.
    const QString caption = QStringLiteral("Tesisatçı ") + QString::fromUtf8(field.caption).toLower();
    installer_[i] = AddTextRow(grid, static_cast<int>(i), QString::fromUtf8(field.caption));
    installer_[i]->setAccessibleName(caption);
    installer_[i]->setObjectName(QStringLiteral("Installer:") + QString::fromLatin1(field.key));
    connect(installer_[i], &QLineEdit::textEdited, this, &EconomicsWindow::InstallerEdited);
  }
  installer_[Logo]->setPlaceholderText(QStringLiteral("PNG ya da JPEG dosyasının yolu"));
  // setText raises no textEdited, so filling the boxes from the session writes nothing back to it.
  ShowInstaller(window_.session().installer());
  readInstaller_ = new QPushButton(QStringLiteral("Dosyadan oku…"));
  readInstaller_->setObjectName(QStringLiteral("ReadInstallerFile"));
  writeInstaller_ = new QPushButton(QStringLiteral("Dosyaya yaz…"));
  writeInstaller_->setObjectName(QStringLiteral("WriteInstallerFile"));
  for (QPushButton* button : {readInstaller_, writeInstaller_}) button->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(readInstaller_);
  buttons->addWidget(writeInstaller_);
  grid->addLayout(buttons, static_cast<int>(installer_.size()), 0, 1, 3);
  // Shared by both buttons. Returns the chosen path, or an empty string when the dialog is
  // cancelled or nothing is selected; callers do nothing on empty.
  chooseInstaller_ = [this](bool save) {
    QFileDialog dialog(this, save ? QStringLiteral("Tesisatçı dosyasına yaz") : QStringLiteral("Tesisatçı dosyasını oku"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Tesisatçı dosyası (*.conf *.txt)"), QStringLiteral("Tüm dosyalar (*)")});
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
  };
  connect(readInstaller_, &QPushButton::clicked, this, [this] {
    if (const QString path = chooseInstaller_(false); !path.isEmpty()) ReadInstallerFile(path);
  });
  connect(writeInstaller_, &QPushButton::clicked, this, [this] {
    if (const QString path = chooseInstaller_(true); !path.isEmpty()) WriteInstallerFile(path);
  });
  grid->setColumnStretch(1, 1);
}

void EconomicsWindow::ShowInstaller(const session::Installer& installer) {
  for (std::size_t i = 0; i < installer_.size(); ++i) {
    // Each field is reached through the member pointer in kInstallerFields, so box i always shows
    // field i.
    installer_[i]->setText(QString::fromStdString(installer.*session::kInstallerFields[i].part));
    // Cursor to the start, so a long value shows from its beginning.
    installer_[i]->setCursorPosition(0);
  }
}

bool EconomicsWindow::ReadInstallerFile(const QString& path) {
  // The path is encoded for the file system. The result holds either a FileProblem or an
  // Installer.
  auto read = session::LoadInstallerFile(QFile::encodeName(path).toStdString());
  if (const auto* problem = std::get_if<session::FileProblem>(&read)) {
    ShowError(this, QStringLiteral("Tesisatçı dosyası \"%1\" okunamadı. %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromStdString(problem->message)),
              QStringLiteral("FileErrorBox"));
    return false;
  }
  const session::Installer& installer = std::get<session::Installer>(read);
  // Boxes first, then the session; a failed read has returned before this and leaves both as they
  // were.
  ShowInstaller(installer);
  window_.session().SetInstaller(installer);
  return true;
}

bool EconomicsWindow::WriteInstallerFile(const QString& path) {
  // Writes the session's installer, which InstallerEdited updates on every edit of a box. A value
  // in `failure` is the error message; an empty one means success.
  if (const auto failure = session::WriteWholeFile(QFile::encodeName(path).toStdString(),
                                                   session::FormatInstallerFile(window_.session().installer()))) {
    ShowError(this, QStringLiteral("Tesisatçı dosyası \"%1\" yazılamadı: %2.")
                        .arg(QDir::toNativeSeparators(path), QString::fromStdString(*failure)),
              QStringLiteral("FileErrorBox"));
    return false;
  }
  return true;
}

void EconomicsWindow::BuildFigures(QGridLayout* grid) {
  for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i) {
    const int line = static_cast<int>(i);
    auto* caption = new QLabel(Q(session::kEconomicFigures[i].caption));
    values_[i] = new QLabel;
    values_[i]->setObjectName(QStringLiteral("EconomicFigure:") + Q(session::kEconomicFigures[i].jsonKey));
    values_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    values_[i]->setFont(FaceFont(9, true));
    // Reached with Tab and read by name and figure; its text can be copied.
    values_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A label with StrongFocus is reached with Tab, and keyboard selection lets its text be
    // copied.
    values_[i]->setFocusPolicy(Qt::StrongFocus);
    // Room for a wide figure text, so the column keeps its width as values change.
    values_[i]->setMinimumWidth(values_[i]->fontMetrics().horizontalAdvance(QStringLiteral("-9.999.999.999,99")));
    caption->setBuddy(values_[i]);
    figureUnits_[i] = new QLabel;
    grid->addWidget(caption, line, 0);
    grid->addWidget(values_[i], line, 1);
    grid->addWidget(figureUnits_[i], line, 2);
  }
  grid->setColumnStretch(0, 1);
  // The unit column keeps room for a long unit plus spacing, even while units are empty.
  grid->setColumnMinimumWidth(2, figureUnits_[0]->fontMetrics().horizontalAdvance(QStringLiteral("kg/yıl  ")));
}

// The price as the quote prints it, each amount reached with Tab and read
// with its caption, as the figures are.
void EconomicsWindow::BuildPrices(QGridLayout* grid) {
  for (std::size_t i = 0; i < kPriceRows; ++i) {
    priceCaptions_[i] = new QLabel;
    prices_[i] = new QLabel;
    prices_[i]->setObjectName(QStringLiteral("Price:%1").arg(i));
    prices_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the last price row is bold.
    prices_[i]->setFont(FaceFont(9, i + 1 == kPriceRows));
    prices_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    prices_[i]->setFocusPolicy(Qt::StrongFocus);
    priceCaptions_[i]->setBuddy(prices_[i]);
    grid->addWidget(priceCaptions_[i], static_cast<int>(i), 0);
    grid->addWidget(prices_[i], static_cast<int>(i), 1);
    grid->addWidget(new QLabel(QStringLiteral("TL")), static_cast<int>(i), 2);
  }
  grid->setColumnStretch(0, 1);
}

// Down the inputs, the quote and the installer, then the price, the
// figures and "Kapat": the order the window is read in.
void EconomicsWindow::BuildTabOrder() {
  std::vector<QWidget*> order{fuel_};
  // After the fuel list come all the other input boxes, the quote boxes included, in row order.
  for (std::size_t row = 1; row < session::kEconomicInputCount; ++row) order.push_back(inputs_[row]);
  for (QLineEdit* box : installer_) order.push_back(box);
  order.push_back(readInstaller_);
  order.push_back(writeInstaller_);
  for (QLabel* price : prices_) order.push_back(price);
  for (QLabel* value : values_) order.push_back(value);
  // Each widget is chained to the next one, so Tab follows the list from start to end.
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void EconomicsWindow::Open() {
  // Only the first opening sizes and places the window; later ones keep it where the user left it.
  const bool first = !placed_;
  if (first) {
    placed_ = true;
    adjustSize();
    if (QScreen* screen = window_.screen()) {
      const QRect area = screen->availableGeometry();
      // Top-right of the screen's available area: 8 pixels in from the right edge and 40 below the
      // top.
      move(area.right() - width() - 8, area.top() + 40);
    }
  }
  show();
  raise();
  activateWindow();
  // The first opening puts the focus on the fuel list; later openings leave it where it was.
  if (first) fuel_->setFocus();
}

void EconomicsWindow::ShowInputs() {
  const session::EconomicInputs& inputs = window_.economicInputs();
  // While this is set, FuelPicked and InputEdited return at once, so writing the stored texts does
  // not send them back as edits.
  showing_ = true;
  const int row = FuelRow(inputs.texts[session::econ::Fuel]);
  if (fuel_->currentIndex() != row) fuel_->setCurrentIndex(row);
  for (std::size_t i = 0; i < session::kEconomicInputCount; ++i) {
    if (!inputs_[i]) continue;
    const QString text = QString::fromStdString(inputs.texts[i]);
    // Compared first, so an unchanged box keeps its cursor and selection, such as the box being
    // typed in.
    if (inputs_[i]->text() != text) {
      inputs_[i]->setText(text);
      inputs_[i]->setCursorPosition(0);
    }
  }
  showing_ = false;
}

void EconomicsWindow::InputEdited(std::size_t row, const QString& text) {
  if (showing_) return;
  // The text goes on as a std::string built by toStdString.
  window_.SetEconomicInput(row, text.toStdString());
}

// The list's item text stands for the fuel, as a list's chosen item does in
// a sizing file; the empty choice is no fuel.
void EconomicsWindow::FuelPicked(int index) {
  // An index of -1 comes when the list has no current item, as FuelRow's -1 gives; it sends
  // nothing.
  if (showing_ || index < 0) return;
  // Example: index 1 sends kFuels[0].name, and index 0 sends an empty string for no fuel.
  window_.SetEconomicInput(session::econ::Fuel, index == 0 ? std::string()
                                                           : std::string(session::kFuels[static_cast<std::size_t>(index - 1)].name));
}

void EconomicsWindow::InstallerEdited() {
  // Builds a whole Installer from every box on each keystroke and replaces the session's installer
  // with it.
  session::Installer installer;
  for (std::size_t i = 0; i < installer_.size(); ++i)
    installer.*session::kInstallerFields[i].part = installer_[i]->text().toStdString();
  window_.session().SetInstaller(installer);
}

void EconomicsWindow::Refresh() {
  // One snapshot from the session feeds the units, placeholders, problems, figures and the stale
  // flag below.
  const session::EconomicsView view = window_.session().EconomicsNow();
  // Each box's unit, and the default an empty box stands for.
  for (std::size_t row = 0; row < session::kQuoteInputsFrom; ++row) {
    units_[row]->setText(QString::fromStdString(view.units[row]));
    // The fuel row has no text box and so gets no placeholder.
    if (inputs_[row]) inputs_[row]->setPlaceholderText(QString::fromStdString(view.placeholders[row]));
  }

  for (std::size_t row = 0; row < session::kQuoteInputsFrom; ++row) {
    const QString problem = QString::fromStdString(view.problems[row]);
    problems_[row]->setText(problem);
    problems_[row]->setVisible(!problem.isEmpty());
    QWidget* box = row == session::econ::Fuel ? static_cast<QWidget*>(fuel_) : inputs_[row];
    // The problem text also becomes the box's accessible description; an empty text clears it.
    SetBoxStateText(box, problem);
  }

  // The price needs no sheet: it shows also while the figures do not.
  const session::QuoteBlock prices = session::PriceBlock(window_.session().ComputedEconomics());
  // Bounded by both the number of price labels and the rows PriceBlock returns; labels beyond
  // those rows keep their old text.
  for (std::size_t i = 0; i < kPriceRows && i < prices.rows.size(); ++i) {
    const QString caption = QString::fromStdString(prices.rows[i].caption);
    const QString amount = QString::fromStdString(prices.rows[i].cells[0].value);
    priceCaptions_[i]->setText(caption);
    prices_[i]->setText(amount);
    // Read as "caption: amount TL", so Tab gives the whole line and not the bare number.
    prices_[i]->setAccessibleName(caption + QStringLiteral(": ") + amount + QStringLiteral(" TL"));
  }

  // The notice shows while view.stale is set; the figures are still written below it.
  staleNotice_->setVisible(view.stale);
  for (std::size_t i = 0; i < session::kEconomicFigures.size(); ++i) {
    const session::EconomicFigure& figure = session::kEconomicFigures[i];
    const QString value = QString::fromStdString(view.figures[i].text);
    const QString unit = QString::fromStdString(view.figures[i].unit);
    values_[i]->setText(value);
    figureUnits_[i]->setText(unit);
    // Read as "caption: value unit"; the unit and its space are left out when the unit is empty.
    values_[i]->setAccessibleName(Q(figure.caption) + QStringLiteral(": ") + value +
                                  (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit));
  }
}

}  // namespace gh::ui
