// The "Ekonomi" window: what the installation saves, beside the sizing.
// A tool window of the sizing window, not modal, opened from "HESAP" ›
// "Ekonomi…" (Ctrl+Shift+E); nothing of the sizing window moves for it.
//
// Above, the inputs: the backup heater's fuel (a list: none, Doğalgaz,
// Elektrik, LPG), its price and efficiency, the installation's price, the
// support, the yearly price rise, the discount rate and the lifetime, each
// with its unit; the quote's customer, place, number and date ("Teklif");
// the installer's name, address, phone and e-mail ("Tesisatçı"). Below, the
// nine figures (session::kEconomicFigures), computed again after every
// action on the sheet and every change of an input.
//
// The economic and quote inputs belong to the sizing: its session keeps
// them (session::Session::economicInputs), its files save and open them.
// The installer's details belong to the person: they are kept in the user's
// settings (ui/installer_settings.hpp) through the session, read when the
// window is made and written on every change.
//
// A refused input shows its message under its box (and in the box's
// accessible description); the figures that need it show "—". On a sheet
// with stale figures every figure shows "—" and a line says why.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <cstddef>

#include "session/economics.hpp"
#include "ui/installer_settings.hpp"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gh::ui {

class NoticeLine;
class SizingWindow;

class EconomicsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit EconomicsWindow(SizingWindow& window);

  // Shows the window (beside the sizing window's right edge the first
  // time), raises it and gives it the keyboard.
  void Open();

  // The box of row `row` of session::kEconomicInputs: the fuel's list for
  // econ::Fuel (Input returns nullptr there), a text box for the others.
  QComboBox* fuelBox() const { return fuel_; }
  QLineEdit* Input(std::size_t row) const { return inputs_[row]; }
  QLabel* UnitLabel(std::size_t row) const { return units_[row]; }
  // The message of a refused input under its box; hidden when none.
  QLabel* ProblemLabel(std::size_t row) const { return problems_[row]; }

  // The installer's boxes, in the order of session::kInstallerFields.
  enum InstallerField : std::size_t { Name, Address, Phone, Email, TaxOffice, TaxNumber, Logo };
  QLineEdit* InstallerInput(InstallerField field) const { return installer_[field]; }
  // "Dosyadan oku…" and "Dosyaya yaz…" under the installer's boxes: the
  // installer's details from or to an installer file (session/fields_file.hpp),
  // as the scripting tool's --installer reads it. The path comes from
  // `chooser` (a file dialog by default: true for saving); the work after it
  // is ReadInstallerFile / WriteInstallerFile, false with a message box when
  // it fails.
  using PathChooser = std::function<QString(bool save)>;
  void SetInstallerPathChooser(PathChooser chooser) { chooseInstaller_ = std::move(chooser); }
  QPushButton* readInstallerButton() const { return readInstaller_; }
  QPushButton* writeInstallerButton() const { return writeInstaller_; }
  bool ReadInstallerFile(const QString& path);
  bool WriteInstallerFile(const QString& path);

  // The price block (session::PriceBlock): price, KDV, price with KDV,
  // support, net price to pay, as the quote prints them.
  static constexpr std::size_t kPriceRows = 5;
  QLabel* PriceValue(std::size_t row) const { return prices_[row]; }
  QLabel* PriceCaption(std::size_t row) const { return priceCaptions_[row]; }

  // The figures, in the order of session::kEconomicFigures.
  QLabel* FigureValue(std::size_t figure) const { return values_[figure]; }
  QLabel* FigureUnitLabel(std::size_t figure) const { return figureUnits_[figure]; }
  NoticeLine* staleNotice() const { return staleNotice_; }

 private:
  void BuildInputs(QGridLayout* grid);
  QLineEdit* AddTextRow(QGridLayout* grid, int line, const QString& caption);
  void BuildQuote(QGridLayout* grid);
  void BuildInstaller(QGridLayout* grid);
  void BuildFigures(QGridLayout* grid);
  void BuildPrices(QGridLayout* grid);
  void BuildTabOrder();

  // The boxes take the window's inputs (after a file was opened); a box
  // whose text is already the input's is left alone.
  void ShowInputs();
  void InputEdited(std::size_t row, const QString& text);
  void FuelPicked(int index);
  void InstallerEdited();
  void ShowInstaller(const session::Installer& installer);
  // The figures, units and problems for the sheet and inputs as they stand.
  void Refresh();

  SizingWindow& window_;
  QComboBox* fuel_ = nullptr;
  std::array<QLineEdit*, session::kEconomicInputCount> inputs_{};
  std::array<QLabel*, session::kEconomicInputCount> units_{};
  std::array<QLabel*, session::kEconomicInputCount> problems_{};
  std::array<QLineEdit*, session::kInstallerFields.size()> installer_{};
  QPushButton* readInstaller_ = nullptr;
  QPushButton* writeInstaller_ = nullptr;
  PathChooser chooseInstaller_;
  std::array<QLabel*, session::kEconomicFigures.size()> values_{};
  std::array<QLabel*, kPriceRows> prices_{};
  std::array<QLabel*, kPriceRows> priceCaptions_{};
  std::array<QLabel*, session::kEconomicFigures.size()> figureUnits_{};
  NoticeLine* staleNotice_ = nullptr;
  bool placed_ = false;   // moved beside the sizing window once
  bool showing_ = false;  // the program sets the boxes: no edit of the person's
};

}  // namespace gh::ui
