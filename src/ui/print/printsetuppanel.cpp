/*
 * A frame that edits the printer font through a PrintSetup. Opening it loads the font list and the
 * bold and italic state from the setup. Each choice of font or style goes to the setup, and the
 * fit it returns (fitted size and table width) is shown beside a sample drawn in the font the
 * printer reports. Apply and Cancel pass the decision to the setup, hide the frame and emit
 * closed, and Enter and Escape do the same. The panel starts hidden and is shown only by open().
 */
#include "ui/print/printsetuppanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvane::ui {

PrintSetupPanel::PrintSetupPanel(PrintSetup& setup, std::function<QString(double)> lengthText, QWidget* parent)
    : QFrame(parent), m_setup(setup), m_lengthText(std::move(lengthText))
{
    setObjectName(QStringLiteral("fraPrintSetup"));
    setFrameShape(QFrame::StyledPanel);

    auto* title = new QLabel(tr("Print Setup"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);

    m_fonts = new QComboBox(this);
    m_fonts->setObjectName(QStringLiteral("Combo1"));
    m_fonts->setMaxVisibleItems(20);
    auto* fontLabel = new QLabel(tr("&Font"), this);
    fontLabel->setBuddy(m_fonts);

    m_bold = new QCheckBox(QStringLiteral("Set Font Bold"), this);
    m_bold->setObjectName(QStringLiteral("chkPrintOpt_0"));
    m_italic = new QCheckBox(QStringLiteral("Set Font Italic"), this);
    m_italic->setObjectName(QStringLiteral("chkPrintOpt_1"));

    m_sample = new QLineEdit(QStringLiteral("A a  B b C c"), this);
    m_sample->setObjectName(QStringLiteral("txPrntrSample"));
    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("lblSW_0"));
    // Reserves the width of two digits for the fitted size.
    m_size->setMinimumWidth(m_size->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    m_width = new QLabel(this);
    m_width->setObjectName(QStringLiteral("lblSW_1"));
    m_width->setMinimumWidth(m_width->fontMetrics().horizontalAdvance(QStringLiteral("000.0 mm")));
    auto* note = new QLabel(
        QStringLiteral("Note* The Font Size is automatically adjusted to maximize  the width of the printed session table."),
        this);
    note->setWordWrap(true);

    m_apply = new QPushButton(QStringLiteral("Apply Font"), this);
    m_apply->setObjectName(QStringLiteral("cmdSelectFont"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdEndPrintSetup"));

    // Three rows: the font and its style, the sample with the fitted size and
    // width, the note with the buttons.
    auto* grid = new QGridLayout(this);
    grid->addWidget(title, 0, 0);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(m_fonts, 1);
    fontRow->addWidget(m_bold);
    fontRow->addWidget(m_italic);
    grid->addLayout(fontRow, 0, 1);
    grid->addWidget(new QLabel(tr("Sample"), this), 1, 0);
    auto* sampleRow = new QHBoxLayout;
    sampleRow->addWidget(m_sample, 1);
    sampleRow->addWidget(new QLabel(tr("Size"), this));
    sampleRow->addWidget(m_size);
    sampleRow->addSpacing(8);
    sampleRow->addWidget(new QLabel(tr("Calc width"), this));
    sampleRow->addWidget(m_width);
    grid->addLayout(sampleRow, 1, 1);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(note, 1);
    noteRow->addWidget(m_apply);
    noteRow->addWidget(m_cancel);
    grid->addLayout(noteRow, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // activated: a choice of the user (or of open()), not every index change.
    connect(m_fonts, &QComboBox::activated, this, &PrintSetupPanel::fontChosen);
    // The setup answers each style change with a fit or none, and showFit redraws the sample
    // either way.
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) { showFit(m_setup.setBold(on)); });
    connect(m_italic, &QCheckBox::clicked, this, [this](bool on) { showFit(m_setup.setItalic(on)); });
    connect(m_apply, &QPushButton::clicked, this, &PrintSetupPanel::apply);
    connect(m_cancel, &QPushButton::clicked, this, &PrintSetupPanel::cancel);
    hide();
}

void PrintSetupPanel::open()
{
    const PrintSetup::Opening opening = m_setup.open();
    // The size and width labels are blanked so that no fit from an earlier opening shows until the
    // setup reports a new one.
    m_fonts->clear();
    m_fonts->addItems(opening.fonts);
    m_bold->setChecked(opening.bold);
    m_italic->setChecked(opening.italic);
    m_size->clear();
    m_width->clear();
    show();
    raise();
    m_fonts->setFocus(Qt::OtherFocusReason);
    // With no fonts there is nothing to select or fit. setCurrentIndex does not emit activated, so
    // fontChosen is called directly to fit the selected entry.
    if (!opening.fonts.isEmpty()) {
        m_fonts->setCurrentIndex(opening.selected);
        fontChosen(opening.selected);
    }
}

void PrintSetupPanel::fontChosen(int entry)
{
    // The setup gets the family name shown at the entry, not the combo index.
    showFit(m_setup.chooseFont(m_fonts->itemText(entry)));
}

void PrintSetupPanel::showFit(const std::optional<FontFit>& fit)
{
    // The sample takes the name, size and style the printer surface reports, which can differ from
    // what was asked, such as a substitute family or a fitted size.
    const PrintSurface& printer = m_setup.printer();
    QFont sample(printer.fontName());
    sample.setPointSizeF(printer.fontSize());
    sample.setBold(printer.bold());
    sample.setItalic(printer.italic());
    m_sample->setFont(sample);
    // Without a fit, the size and width labels keep their previous text.
    if (fit) {
        m_size->setText(QString::number(fit->size));
        m_width->setText(m_lengthText(fit->width));
    }
}

void PrintSetupPanel::apply()
{
    // The combo was filled from the setup's font list in its order, so the current index refers to
    // the same entry in that list.
    m_setup.apply(m_fonts->currentIndex());
    hide();
    emit closed();
}

void PrintSetupPanel::cancel()
{
    m_setup.cancel();
    hide();
    emit closed();
}

void PrintSetupPanel::keyPressEvent(QKeyEvent* event)
{
    // Escape and Enter are handled here and not passed on to QFrame.
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        apply();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace corvane::ui
