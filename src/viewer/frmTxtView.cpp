#include "viewer/frmTxtView.h"

#include "common/codePage.h"
#include "common/programFolder.h"
#include "settings/appSettings.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiModal.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"
#include "widgets/guiFontLists.h"
#include "viewer/guiRichText.h"
#include "viewer/rtfReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Smallest window, twips.
constexpr double kMinWidthTwips = 5940;
constexpr double kMinHeightTwips = 1950;
constexpr double kMinFontSize = 6;
constexpr double kMaxFontSize = 72;

// The leading number of a text, as far as it goes ("12pt" gives 12, "abc"
// gives 0), like the number conversion of the settings.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    while (end < t.size() && (t[end].isDigit() || (!point && t[end] == QLatin1Char('.')))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString sizeText(double size)
{
    return QString::number(size, 'g', 6);
}

// Document bytes to display text: code page 1252, line ends to "\n".
QString plainFromBytes(const QByteArray& bytes)
{
    QString text = fromCp1252(std::string_view(bytes.constData(), size_t(bytes.size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

FrmTxtView::FrmTxtView(AppSettings& settings, QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmTxtView"));
    // A window of its own even when created with a parent.
    setWindowFlag(Qt::Window);
    buildControls();
    fillDesignedLists();
    // The designed smallest size, or more when the row of controls under
    // the document needs more (a larger font, longer captions): the
    // controls are never squeezed into each other.
    setMinimumSize(twips::sizeToPixels(kMinWidthTwips, kMinHeightTwips).expandedTo(layout()->minimumSize()));
    resize(twips::sizeToPixels(9000, 7000));

    // The controls that are settings write every change back at once.
    auto store = [this](auto write) {
        if (!m_showing)
            m_settings.change([&](SettingsStore& s) { write(s.main); });
    };
    connect(m_fonts, &QComboBox::currentTextChanged, this,
            [store](const QString& text) { store([&](SettingsStore::Main& m) { m.viewerFont = text; }); });
    connect(m_fontSize, &QComboBox::currentTextChanged, this,
            [store](const QString& text) { store([&](SettingsStore::Main& m) { m.viewerFontSize = text; }); });
    connect(m_bold, &QCheckBox::stateChanged, this, [this, store] {
        store([&](SettingsStore::Main& m) { m.viewerFontBold = checkStateOf(m_bold); });
    });
    connect(m_fore, &ColorSwatch::colorValueChanged, this,
            [store](qint32 value) { store([&](SettingsStore::Main& m) { m.viewerForeColor = value; }); });
    connect(m_back, &ColorSwatch::colorValueChanged, this,
            [store](qint32 value) { store([&](SettingsStore::Main& m) { m.viewerBackColor = value; }); });
    connect(&m_settings, &AppSettings::changed, this, &FrmTxtView::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmTxtView::settingsLoad);
    settingsLoad();
}

void FrmTxtView::settingsLoad()
{
    const SettingsStore::Main& m = m_settings.values().main;
    // A window that has never been placed (no settings yet) keeps its
    // designed size.
    if (m.viewerSizeX > 0 && m.viewerSizeY > 0) {
        const SettingsShowing showing(m_showing);
        const QPoint pos(twips::toPixelsX(m.viewerPositionX), twips::toPixelsY(m.viewerPositionY));
        const QSize size(std::max(1, twips::toPixelsX(m.viewerSizeX)), std::max(1, twips::toPixelsY(m.viewerSizeY)));
        if (this->size() != size)
            resize(size);
        if (this->pos() != pos)
            move(pos);
    }
    settingsShow();
    geometryStore();
}

void FrmTxtView::settingsShow()
{
    const SettingsShowing showing(m_showing);
    const SettingsStore::Main& m = m_settings.values().main;
    comboTextShow(m_fonts, m.viewerFont);
    comboTextShow(m_fontSize, m.viewerFontSize);
    checkStateShow(m_bold, m.viewerFontBold);
    m_fore->setColorValue(m.viewerForeColor);
    m_back->setColorValue(m.viewerBackColor);
}

// Whole twips: a screen whose resolution does not divide 1440 would
// otherwise give long fractions in the settings file.
void FrmTxtView::geometryStore()
{
    if (m_showing)
        return;
    const float left = float(std::round(twips::fromPixelsX(x())));
    const float top = float(std::round(twips::fromPixelsY(y())));
    const float width = float(std::round(twips::fromPixelsX(this->width())));
    const float height = float(std::round(twips::fromPixelsY(this->height())));
    m_settings.change([&](SettingsStore& s) {
        s.main.viewerPositionX = left;
        s.main.viewerPositionY = top;
        s.main.viewerSizeX = width;
        s.main.viewerSizeY = height;
    });
}

// The user moves or sizes the window. (The events that showing a window
// sends carry the platform's first guess at its place, not where it is.)
void FrmTxtView::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (isVisible())
        geometryStore();
}

void FrmTxtView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (isVisible())
        geometryStore();
}

FrmTxtView::~FrmTxtView() = default;

void FrmTxtView::buildControls()
{
    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("rtfBox1"));
    m_box->setAcceptRichText(false); // typing and pasting into the keys is plain text
    m_box->setReadOnly(true);
    m_box->setCursorWidth(0);   // no blinking cursor until an editable document is shown
    m_box->setLineWrapMode(QTextEdit::NoWrap);

    m_lblID = new QLabel(this);
    m_lblID->setObjectName(QStringLiteral("lblID"));
    m_lblID->hide();

    m_standardFont = new QLabel(this);   // filled with the font lists
    m_standardFont->setObjectName(QStringLiteral("lblStandardFont"));
    m_standardFont->hide();

    m_courier = new QCheckBox(tr("Courier"), this);
    m_courier->setObjectName(QStringLiteral("chkCourier"));
    m_courier->setToolTip(tr("Use COURIER for character lineout"));

    m_fonts = fontlists::fontNameBox(this, 14);
    m_fontSize = fontlists::fontSizeBox(this);

    m_bold = new QCheckBox(tr("Bold text"), this);
    m_bold->setObjectName(QStringLiteral("chkBold"));

    m_lblColor = new QLabel(tr("Foreground Background"), this);
    m_lblColor->setObjectName(QStringLiteral("lblColor"));

    m_fore = new ColorSwatch(this);
    m_fore->setObjectName(QStringLiteral("colorViewFore"));
    m_fore->setToolTip(tr("Text colour"));
    m_back = new ColorSwatch(this);
    m_back->setObjectName(QStringLiteral("colorViewBack"));
    m_back->setToolTip(tr("Background colour"));
    for (ColorSwatch* s : {m_fore, m_back})
        s->setFixedSize(twips::sizeToPixels(480, 300));

    m_cmdOpen = new QPushButton(this);
    m_cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    m_cmdOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_cmdOpen->setToolTip(tr("View another document"));
    m_cmdOpen->setAutoDefault(false);
    m_cmdOpen->hide();

    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setToolTip(tr("Close document viewer"));
    m_close->setDefault(true);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(true);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 4, 6, 0);
    row->addWidget(m_courier);
    row->addWidget(m_fonts);
    row->addWidget(m_fontSize);
    row->addWidget(m_bold);
    row->addSpacing(8);
    row->addWidget(m_lblColor);
    row->addWidget(m_fore);
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_cmdOpen);
    row->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_box, 1);
    layout->addLayout(row);
    layout->addWidget(m_status);

    connect(m_close, &QPushButton::clicked, this, &FrmTxtView::closeViewer);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FrmTxtView::closeViewer);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmTxtView::viewAnyFile);

    connect(m_courier, &QCheckBox::toggled, this, &FrmTxtView::applyAppearance);
    connect(m_bold, &QCheckBox::toggled, this, &FrmTxtView::applyAppearance);
    connect(m_fonts, &QComboBox::activated, this, &FrmTxtView::applyAppearance);
    connect(m_fonts->lineEdit(), &QLineEdit::editingFinished, this, &FrmTxtView::applyAppearance);
    connect(m_fontSize, &QComboBox::activated, this, &FrmTxtView::fontSizeChosen);
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this, &FrmTxtView::fontSizeChosen);
    connect(m_fore, &ColorSwatch::clicked, this, [this] { chooseColor(m_fore); });
    connect(m_back, &ColorSwatch::clicked, this, [this] { chooseColor(m_back); });
    // Colours read from the settings take effect at once.
    connect(m_fore, &ColorSwatch::colorValueChanged, this, &FrmTxtView::applyAppearance);
    connect(m_back, &ColorSwatch::colorValueChanged, this, &FrmTxtView::applyAppearance);
}

QString FrmTxtView::viewKind() const
{
    return m_lblID->text();
}

// ---- font lists ------------------------------------------------------------

void FrmTxtView::fillDesignedLists()
{
    // The sizes 6 to 72 and the fixed font names; start-up fills the fonts
    // again with every installed font when the preferences ask for it.
    for (int size = int(kMinFontSize); size <= int(kMaxFontSize); ++size)
        m_fontSize->addItem(QString::number(size));
    fontListsFill(false, false);
}

void FrmTxtView::fontListsFill(bool loadAll, bool sort, const std::function<void(const QString&)>& note)
{
    const QSignalBlocker block(m_fonts);   // the font named in the settings does not change
    m_fonts->clear();
    m_standardFont->setText(fontlists::fill(m_fonts, loadAll, note));
    if (sort) {
        if (note)
            note(QStringLiteral("Sorting font names..."));
        fontlists::fontSort(m_fonts);
    }
    comboTextShow(m_fonts, m_settings.values().main.viewerFont);
}

// ---- appearance --------------------------------------------------------------

void FrmTxtView::applyAppearance()
{
    QPalette pal = m_box->palette();
    if (m_richView) {
        // The document keeps its own fonts and colours; only the background
        // is the system window colour.
        const QPalette app = QApplication::palette(m_box);
        pal.setColor(QPalette::Base, app.color(QPalette::Base));
        pal.setColor(QPalette::Text, app.color(QPalette::Text));
        m_box->setPalette(pal);
        return;
    }
    if (m_courier->isChecked()) {
        m_fonts->setCurrentText(m_standardFont->text());
        m_fonts->setEnabled(false);
    } else {
        m_fonts->setEnabled(true);
    }
    QFont font = m_box->document()->defaultFont();
    const QString family = m_fonts->currentText().trimmed();
    if (!family.isEmpty() && font.family() != family)
        font.setFamily(family);
    const double size = std::clamp(leadingNumber(m_fontSize->currentText()), kMinFontSize, kMaxFontSize);
    if (font.pointSizeF() != size)
        font.setPointSizeF(size);
    if (font.bold() != m_bold->isChecked())
        font.setBold(m_bold->isChecked());
    if (m_box->document()->defaultFont() != font) {
        m_box->document()->setDefaultFont(font);
        m_box->setFont(font);
    }
    // Plain text carries no colours of its own: the box's palette colours it.
    const QColor back = m_back->color();
    const QColor fore = m_fore->color();
    if (pal.color(QPalette::Base) != back || pal.color(QPalette::Text) != fore) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(group, QPalette::Base, back);
            pal.setColor(group, QPalette::Text, fore);
        }
        m_box->setPalette(pal);
    }
}

void FrmTxtView::fontSizeChosen()
{
    const double size = std::clamp(leadingNumber(m_fontSize->currentText()), kMinFontSize, kMaxFontSize);
    const QString text = sizeText(size);
    if (m_fontSize->currentText() != text)
        m_fontSize->setCurrentText(text);
    applyAppearance();
}

void FrmTxtView::chooseColor(ColorSwatch* swatch)
{
    QColorDialog dlg(swatch->color(), this);
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    ++m_dialogDepth;
    const int result = modal::run(dlg);
    --m_dialogDepth;
    if (result == QDialog::Accepted && dlg.currentColor().isValid())
        swatch->setColor(dlg.currentColor());
    applyAppearance();
    show();
    raise();
    activateWindow();
}

// ---- activation, deactivation, close -----------------------------------------

bool FrmTxtView::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        activated();
    else if (e->type() == QEvent::WindowDeactivate)
        deactivated();
    return QWidget::event(e);
}

void FrmTxtView::activated()
{
    const bool plain = !m_richView;
    for (QWidget* w : std::initializer_list<QWidget*>{m_courier, m_bold, m_fonts, m_fontSize, m_fore, m_back, m_lblColor})
        w->setVisible(plain);
    applyAppearance();
    m_close->setFocus();
}

void FrmTxtView::deactivated()
{
    saveKeys();
    // The viewer's own dialogs take the activation too; the open button
    // must survive them.
    if (m_dialogDepth == 0)
        m_cmdOpen->hide();
}

void FrmTxtView::closeViewer()
{
    // Keys that could not be saved keep the viewer open with them.
    if (!saveKeys())
        return;
    if (m_main) {
        m_main->show();
        m_main->activateWindow();
    }
    hide();
}

void FrmTxtView::closeEvent(QCloseEvent* e)
{
    // The window's close box hides it like "Close"; it is never destroyed.
    if (!saveKeys()) {
        e->ignore();
        return;
    }
    if (m_main && m_main->isVisible())
        m_main->activateWindow();
    QWidget::closeEvent(e);
}

void FrmTxtView::hideEvent(QHideEvent* e)
{
    saveKeys();
    QWidget::hideEvent(e);
}

// ---- the copyright keys --------------------------------------------------------

bool FrmTxtView::saveKeys()
{
    if (m_lblID->text() != QLatin1String("copyright") || !m_box->document()->isModified()) {
        m_keysError.clear();
        return true;
    }
    // The exact text of the box, in the file's own form: CR LF line ends,
    // code page 1252, nothing added at the end. Written to a temporary file
    // and renamed, so a failed write leaves the old keys whole.
    // (The raw text: the plain-text export would turn no-break spaces into
    // blanks.)
    QString text = m_box->document()->toRawText();
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const std::string bytes = toCp1252(text);
    const QString path = programFile(QStringLiteral("CVT Copyright.txt"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit()) {
        m_keysError = tr("The signature keys could not be saved to %1: %2").arg(path, file.errorString());
        showNote(m_keysError);
        emit keysNotSaved(m_keysError);
        return false;
    }
    m_keysError.clear();
    m_box->document()->setModified(false);
    showNote(path);
    return true;
}

void FrmTxtView::showNote(const QString& text)
{
    m_status->showMessage(text);
}

// ---- loading ---------------------------------------------------------------------

void FrmTxtView::loadFile(const QString& path)
{
    m_path = path;
    m_richView = path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
    QFile file(path);
    if (!file.exists()) {
        setDocumentText(QByteArray());
        showNote(tr("%1 does not exist (nothing to show).").arg(QDir::toNativeSeparators(path)));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setDocumentText(QByteArray());
        showNote(tr("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    setDocumentText(file.readAll());
    showNote(QDir::toNativeSeparators(path));
}

void FrmTxtView::setDocumentText(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    m_box->setCurrentCharFormat(QTextCharFormat());
    if (rtf::looksLikeRtf(view)) {
        const QFont base = QApplication::font(m_box);
        m_box->document()->setDefaultFont(base);
        m_box->setFont(base);
        richtext::fill(*m_box->document(), rtf::read(view));
        // Formatted documents flow with the window; plain listings keep
        // their columns and scroll sideways.
        m_box->setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        m_box->setPlainText(plainFromBytes(bytes));
        m_box->setLineWrapMode(QTextEdit::NoWrap);
    }
    m_box->document()->setModified(false);
}

void FrmTxtView::openDocument(const QString& path, const QString& kind, const QString& caption, bool editable,
                              bool showOpenButton)
{
    // The keys shown so far are not lost by the new document: when they
    // cannot be saved they stay, with the reason in the status bar.
    if (!saveKeys()) {
        show();
        raise();
        activateWindow();
        return;
    }
    m_lblID->setText(kind);
    loadFile(path);
    QTextCursor start(m_box->document());
    m_box->setTextCursor(start);
    m_box->setReadOnly(!editable);
    m_box->setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                            : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A document that cannot be edited shows no blinking text cursor.
    m_box->setCursorWidth(editable ? 1 : 0);
    m_close->setDefault(true);
    m_cmdOpen->setVisible(showOpenButton);
    setWindowTitle(caption);
    activated(); // controls and appearance for the new document, also when already active
    show();
    raise();
    activateWindow();
}
