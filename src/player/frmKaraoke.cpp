/*
 * A karaoke window that shows a song's lyrics and follows a clock. The constructor builds the
 * controls, reads the options file and restores the window's place and look. While the window is
 * shown, a timer calls refresh, which asks the clock for a file and a position, reloads the lyrics
 * through songLoad when needed, and passes the position to the lyrics view. songShow decodes the
 * texts with the user's code page and runs again whenever that choice changes. Edits to the look
 * all go through lookChange, which stores one value and redraws through lookShow; m_showing stops
 * the controls' own signals from storing values while lookShow fills them.
 */
#include "player/frmKaraoke.h"

#include "common/programFolder.h"
#include "player/guiKaraokeView.h"
#include "player/melodyChannel.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiMainParts.h"
#include "widgets/guiModal.h"
#include "widgets/guiScreenFit.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"
#include "smf/guiTextDecoding.h"
#include "widgets/guiFontLists.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Designed and smallest size, twips.
constexpr double kDesignWidth = 9000;
// The window opens at 9000 by 5400 twips, unless placeRestore finds a stored place.
constexpr double kDesignHeight = 5400;
// The smallest size is half the designed one; the constructor raises it further if the layout
// needs more room.
constexpr double kMinWidth = 4500;
constexpr double kMinHeight = 2700;

// These are the sizes offered in the list; a typed size goes through karaokeFontSize instead.
const int kFontSizes[] = {12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 96, 120, 144};

// songShow puts this text before the song's first title in the window title, and uses it alone
// when there is no title.
const QString kCaption = QStringLiteral("Karaoke");

} // namespace

// The order of steps matters: layout() only exists once buildControls has run, and m_options must
// be loaded before placeRestore and lookShow read it.
FrmKaraoke::FrmKaraoke(AppSettings& settings, const FileSelection& selection, const TextDecodingChoice& decoding,
                       QWidget* parent)
    : QWidget(parent), m_settings(settings), m_selection(selection), m_decoding(decoding)
{
    setObjectName(QStringLiteral("frmKaraoke"));
    setWindowFlag(Qt::Window);   // a window of its own even with a parent
    setWindowTitle(kCaption);
    buildControls();
    // Never so small that the controls would not fit beside each other.
    setMinimumSize(twips::sizeToPixels(kMinWidth, kMinHeight).expandedTo(layout()->minimumSize()));
    resize(twips::sizeToPixels(kDesignWidth, kDesignHeight));

    m_options.load(OptionsFile::defaultPath());   // unreadable: every value at its default
    // The window is still hidden here, so placeRestore does not call keepOnScreen; that happens
    // when the window shows.
    placeRestore();
    // This offers only the fixed font names, unsorted, and then shows the look.
    fontListsFill(false, false);
    lookShow();

    // The viewer's settings supply every look value not chosen in this window, so a change there
    // is shown again here.
    connect(&m_settings, &AppSettings::changed, this, &FrmKaraoke::lookShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmKaraoke::lookShow);
    // Only a new decoding is needed here: songShow decodes m_lyrics again without reading the
    // file.
    connect(&m_decoding, &TextDecodingChoice::changed, this, &FrmKaraoke::songShow);
    // A selection (also of the same file again, which may have changed)
    // reads the song afresh.
    connect(&m_selection, &FileSelection::selectionChanged, this, [this] {
        // Clearing m_loaded makes the next refresh call songLoad even when the path has not
        // changed.
        m_loaded = false;
        // A hidden window reads the song on its next showEvent instead.
        if (isVisible())
            refresh();
    });
}

FrmKaraoke::~FrmKaraoke()
{
    // The text boxes lose the focus while the window goes: their "editing
    // finished" must not reach a window whose members are gone.
    for (QComboBox* box : {m_fonts, m_fontSize})
        disconnect(box->lineEdit(), nullptr, this, nullptr);
}

void FrmKaraoke::buildControls()
{
    // The lyrics view gets stretch 1 in the layout below, so it takes all the height the bar and
    // the status bar leave.
    m_view = new KaraokeLyricsView(this);
    m_view->setObjectName(QStringLiteral("picLyrics"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("picControls"));
    m_fonts = fontlists::fontNameBox(m_bar, 10);
    m_fonts->setToolTip(tr("Font of the lyrics"));

    m_fontSize = fontlists::fontSizeBox(m_bar);
    // The range in the tooltip comes from KaraokeLook, so the text stays in step with the limits
    // it names.
    m_fontSize->setToolTip(tr("Size of the lyrics (%1 to %2)")
                               .arg(KaraokeLook::kMinFontSize)
                               .arg(KaraokeLook::kMaxFontSize));
    for (int size : kFontSizes)
        m_fontSize->addItem(QString::number(size));

    m_bold = new QCheckBox(tr("Bold"), m_bar);
    m_bold->setObjectName(QStringLiteral("chkBold"));

    m_lblColor = new QLabel(tr("Colours"), m_bar);
    m_lblColor->setToolTip(tr("Words to sing, background, words sung"));
    m_lblColor->setObjectName(QStringLiteral("lblColor"));
    m_fore = new ColorSwatch(m_bar);
    m_fore->setObjectName(QStringLiteral("colorKarFore"));
    m_fore->setToolTip(tr("Colour of the words still to sing"));
    m_back = new ColorSwatch(m_bar);
    m_back->setObjectName(QStringLiteral("colorKarBack"));
    m_back->setToolTip(tr("Background colour"));
    m_sung = new ColorSwatch(m_bar);
    m_sung->setObjectName(QStringLiteral("colorKarSung"));
    m_sung->setToolTip(tr("Colour of the words already sung"));
    // All three swatches share one size of 480 by 300 twips.
    for (ColorSwatch* s : {m_fore, m_back, m_sung})
        s->setFixedSize(twips::sizeToPixels(480, 300));

    m_muteMelody = new QPushButton(tr("Mute melody"), m_bar);
    m_muteMelody->setObjectName(QStringLiteral("cmdMuteMelody"));
    m_muteMelody->setCheckable(true);
    m_muteMelody->setToolTip(tr("Silence the channel that plays the tune of the lyrics, to sing it yourself"));
    m_melody = new QLabel(m_bar);
    m_melody->setObjectName(QStringLiteral("lblMelody"));
    // With an Ignored horizontal policy the label can shrink below its text; melodyShow copies the
    // text into the tooltip so it can still be read in full.
    m_melody->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_close = new QPushButton(tr("Close"), m_bar);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setToolTip(tr("Close the karaoke window (F11: full screen)"));

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(true);
    // Which code page the lyrics are shown in (Automatic may have found one).
    m_codePage = new QLabel(m_status);
    m_codePage->setObjectName(QStringLiteral("lblCodePage"));
    // As a permanent widget, the code page note stays in view while lookChange or placeStore shows
    // a temporary message.
    m_status->addPermanentWidget(m_codePage);

    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(6, 4, 6, 0);
    row->addWidget(m_fonts);
    row->addWidget(m_fontSize);
    row->addWidget(m_bold);
    row->addSpacing(8);
    row->addWidget(m_lblColor);
    row->addWidget(m_fore);
    row->addWidget(m_back);
    row->addWidget(m_sung);
    row->addSpacing(8);
    row->addWidget(m_muteMelody);
    row->addWidget(m_melody, 1);   // takes the room left, so that a long text never widens the window
    row->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_bar);
    layout->addWidget(m_status);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // At 25 ms, the clock is read about 40 times a second. The timer only runs between showEvent
    // and hideEvent.
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &FrmKaraoke::refresh);

    // Closing hides the window, so hideEvent stores its place.
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_muteMelody, &QPushButton::clicked, this, &FrmKaraoke::melodyMuteToggle);
    auto* full = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(full, &QShortcut::activated, this, &FrmKaraoke::fullScreenToggle);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &FrmKaraoke::escape);

    // activated fires when a name is picked from the list. A typed name arrives through
    // editingFinished below.
    connect(m_fonts, &QComboBox::activated, this, [this] {
        lookChange(KaraokeKey::Font, [this](KaraokeLook& l) { l.font = m_fonts->currentText().trimmed(); });
    });
    // An empty or blank entry is ignored, so the font in force stays.
    connect(m_fonts->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!m_fonts->currentText().trimmed().isEmpty())
            lookChange(KaraokeKey::Font, [this](KaraokeLook& l) { l.font = m_fonts->currentText().trimmed(); });
    });
    connect(m_fontSize, &QComboBox::activated, this, &FrmKaraoke::fontSizeChosen);
    // A size can be picked or typed; both paths go through fontSizeChosen, which checks the text.
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this, &FrmKaraoke::fontSizeChosen);
    // toggled also fires when lookShow calls setChecked; lookChange returns early then because
    // m_showing is set.
    connect(m_bold, &QCheckBox::toggled, this, [this](bool on) {
        lookChange(KaraokeKey::FontBold, [on](KaraokeLook& l) { l.bold = on ? 1 : 0; });
    });
    // Each swatch is paired with its key and a pointer to the KaraokeLook field it sets, so a
    // single loop connects all three.
    const struct {
        ColorSwatch* swatch;
        KaraokeKey key;
        int32_t KaraokeLook::*value;
    } swatches[] = {{m_fore, KaraokeKey::ForeColor, &KaraokeLook::foreColor},
                    {m_back, KaraokeKey::BackColor, &KaraokeLook::backColor},
                    {m_sung, KaraokeKey::SungColor, &KaraokeLook::sungColor}};
    for (const auto& s : swatches) {
        // The entries are copied into locals so that each lambda captures values, not a reference
        // into the swatches array, which ends with this function.
        ColorSwatch* swatch = s.swatch;
        const KaraokeKey key = s.key;
        int32_t KaraokeLook::*value = s.value;
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { chooseColor(swatch); });
        // A colour chosen in the dialog arrives here through setColor, and the value is stored
        // under this swatch's key.
        connect(swatch, &ColorSwatch::colorValueChanged, this, [this, key, value](qint32 v) {
            lookChange(key, [value, v](KaraokeLook& l) { l.*value = v; });
        });
    }
}

// ---- The song ------------------------------------------------------------------

FrmKaraoke::SongNow FrmKaraoke::playerNow(const QString& selectedPath)
{
    const player::SequencerDevice& dev = player::device();
    // The GM reset file is not a song: the selected one stays on the screen.
    const bool gmReset = dev.fileName() == documentFile(QStringLiteral("res-gm.mid"));
    SongNow now;
    // For example, if song A plays or is paused while B is selected, A is shown. After Stop, or
    // during a GM reset, B is shown.
    now.file = (dev.isPlaying() || dev.isPaused()) && !gmReset ? dev.fileName() : selectedPath;
    // A position is only taken when the device holds the very file being shown. Otherwise now.ms
    // stays kNotStarted.
    if (dev.isOpen() && !now.file.isEmpty() && dev.fileName() == now.file) {
        const int64_t position = dev.songPosition();
        // An open device that is stopped at 0 still gives kNotStarted, so a syllable at time 0 is
        // not drawn as sung.
        if (dev.isPlaying() || dev.isPaused() || position > 0)
            now.ms = position;
    }
    return now;
}

void FrmKaraoke::setClock(Clock clock)
{
    // An empty clock makes refresh use playerNow again.
    m_clock = std::move(clock);
    // The new clock may name the same file, so m_loaded is cleared to make sure the lyrics are
    // read again.
    m_loaded = false;
    if (isVisible())
        refresh();
}

void FrmKaraoke::refresh()
{
    // The selected path is read on each call, so a new selection shows at once when nothing is
    // playing.
    const SongNow now = m_clock ? m_clock() : playerNow(m_selection.selectedPath());
    // The lyrics are read only when a file or clock change cleared m_loaded, or when the clock now
    // names another file. On every other tick, only the position is updated.
    if (!m_loaded || now.file != m_file)
        songLoad(now.file);
    // The view works out from the position which syllables are already sung.
    m_view->setPosition(now.ms);
    // The mute button is compared with the device's mutes on every tick.
    melodyShow();
}

void FrmKaraoke::songLoad(const QString& path)
{
    // A melody channel is only valid for the file it was picked from. Reading the same file again
    // keeps the pick, so the mute button stays in step.
    if (path != m_file) {
        m_melodyChannel = -1;
        m_melody->clear();
    }
    m_file = path;
    m_loaded = true;
    // An empty path gives empty lyrics without touching the disk. songShow then asks the user to
    // select a song.
    m_lyrics = path.isEmpty() ? smf::Lyrics{} : smf::lyricsOfFile(path);
    songShow();
}

void FrmKaraoke::songShow()
{
    KaraokeLyricsView::Song song;
    song.lyrics = m_lyrics;
    // The page depends on both the lyrics and the user's choice, so the choice can only be applied
    // once the lyrics are known.
    const textcodec::CodePage page = m_lyrics.displayPage(m_decoding.value());
    auto text = [page](const std::string& bytes) { return textcodec::decode(bytes, page); };

    // The decoded syllables are appended in the same order as m_lyrics.syllables, so an index
    // means the same syllable in both lists.
    for (const smf::Syllable& s : m_lyrics.syllables)
        song.syllables.append(text(s.text));
    // The heading: the "@T" fields (title, then usually the performer), or
    // the first track's name; the "@L" language after them.
    QStringList titles;
    for (const std::string& t : m_lyrics.titles)
        if (!t.empty())
            titles.append(text(t).trimmed());
    // The track name is used only when there is no non-empty title.
    if (titles.isEmpty() && !m_lyrics.trackName.empty())
        titles.append(text(m_lyrics.trackName).trimmed());
    // Titles that were only blanks are empty after trimming, and are dropped here. For example,
    // "Song", " " and "Artist" give the heading "Song - Artist"; with the language "en" it becomes
    // "Song - Artist  (en)".
    titles.removeAll(QString());
    song.heading = titles.join(QStringLiteral(" - "));
    if (!m_lyrics.language.empty())
        song.heading += (song.heading.isEmpty() ? QString() : QStringLiteral("  ")) + QLatin1Char('(')
            + text(m_lyrics.language).trimmed() + QLatin1Char(')');

    // The tests run in order: no file first, then a file that could not be read (with its error),
    // then a file without lyrics. With lyrics, no message is set.
    if (m_file.isEmpty())
        song.message = tr("Select a song to see its lyrics here.");
    else if (!m_lyrics.ok)
        song.message = QLatin1String(smf::kNoLyricsText) + QLatin1Char('\n')
            + QString::fromStdString(m_lyrics.error);
    else if (m_lyrics.empty())
        song.message = QLatin1String(smf::kNoLyricsText);

    // Only the first title goes into the window title, for example "Karaoke - Song".
    setWindowTitle(titles.isEmpty() ? kCaption : kCaption + QStringLiteral(" - ") + titles.first());
    m_view->setSong(std::move(song));
    // The code page note is shown only when there are lyrics to decode.
    m_codePage->setText(m_lyrics.empty() ? QString() : textcodec::pageNote(m_decoding.value(), page));
}

// ---- Mute melody -------------------------------------------------------------------

void FrmKaraoke::melodyMuteToggle(bool on)
{
    player::SequencerDevice& dev = player::device();
    // The mutes are copied, changed and written back whole, so the other channels keep their mute
    // state.
    player::ChannelMutes mutes = dev.channelMutes();
    // Turning the button off unmutes only the picked channel. With no pick, the mutes are written
    // back unchanged.
    if (!on) {
        if (m_melodyChannel >= 0)
            mutes.setMuted(m_melodyChannel, false);
        dev.setChannelMutes(mutes);
        melodyShow();
        return;
    }
    std::string error;
    // The channel is picked again from the file each time the button is turned on.
    const player::MelodyPick pick = m_file.isEmpty() ? player::MelodyPick{}
                                                     : player::pickMelodyChannelOfFile(m_file, error);
    m_melodyChannel = pick.channel;
    // clicked has already checked the button, so it is unchecked again when no channel is found.
    if (pick.channel < 0) {
        m_muteMelody->setChecked(false);
        if (m_file.isEmpty())
            m_melody->setText(tr("No song"));
        else if (!error.empty())
            m_melody->setText(tr("No melody found: %1").arg(QString::fromStdString(error)));
        else
            m_melody->setText(tr("No melody found: no syllable starts with a note"));
        return;
    }
    mutes.setMuted(pick.channel, true);
    dev.setChannelMutes(mutes);
    // Channels are kept as 0 to 15 and shown as 1 to 16; for example, pick.channel 9 reads
    // "channel 10".
    m_melody->setText(tr("Melody: channel %1 (with %2 of %3 syllables)")
                          .arg(pick.channel + 1)
                          .arg(pick.matched)
                          .arg(pick.syllables));
    melodyShow();
}

void FrmKaraoke::melodyShow()
{
    // The label can be cut short, so the full text also goes into the tooltip.
    m_melody->setToolTip(m_melody->text());
    // The button follows the player: the channel may be let through again
    // in the channel strip, or the mutes cleared with a new song.
    const bool muted = m_melodyChannel >= 0 && player::device().channelMutes().muted(m_melodyChannel);
    // setChecked emits toggled but not clicked, so this does not call melodyMuteToggle again.
    if (m_muteMelody->isChecked() != muted)
        m_muteMelody->setChecked(muted);
}

// ---- The look --------------------------------------------------------------------

KaraokeLook FrmKaraoke::viewerLook() const
{
    // The viewer supplies only the font, the bold flag and two colours; sungColor and fontSize are
    // not set here.
    const SettingsStore::Main& m = m_settings.values().main;
    KaraokeLook l;
    l.font = m.viewerFont;
    // Any stored value other than 1 counts as not bold.
    l.bold = m.viewerFontBold == 1 ? 1 : 0;
    l.foreColor = m.viewerForeColor;
    l.backColor = m.viewerBackColor;
    return l;
}

KaraokeLook FrmKaraoke::look() const
{
    // karaokeLookFrom takes the values chosen in this window from m_options and falls back to
    // viewerLook for the rest.
    return karaokeLookFrom(m_options, viewerLook());
}

void FrmKaraoke::lookShow()
{
    const KaraokeLook l = look();
    {
        // Signals the controls raise while being filled reach lookChange and return there, because
        // m_showing is set.
        const SettingsShowing showing(m_showing);
        comboTextShow(m_fonts, l.font);
        comboTextShow(m_fontSize, QString::number(l.fontSize));
        m_bold->setChecked(l.bold == 1);
        m_fore->setColorValue(l.foreColor);
        m_back->setColorValue(l.backColor);
        m_sung->setColorValue(l.sungColor);
    }
    // The font is built after the block, from the same look that was put into the controls.
    QFont font(l.font);
    font.setPointSizeF(l.fontSize);
    font.setBold(l.bold == 1);
    m_view->setLook(font, colorFromValue(uint32_t(l.foreColor)), colorFromValue(uint32_t(l.backColor)),
                    colorFromValue(uint32_t(l.sungColor)));
}

void FrmKaraoke::lookChange(KaraokeKey key, const std::function<void(KaraokeLook&)>& change)
{
    // A signal raised while lookShow fills the controls is dropped here, so showing a value never
    // stores it.
    if (m_showing)
        return;
    // Starting from the look in force means that only the field changed by this call differs from
    // what is shown.
    KaraokeLook l = look();
    change(l);
    // Only the value under key is set in m_options; the other values keep following the viewer.
    setKaraokeValue(m_options, l, key);
    const QString message = saveKaraokeValue(l, key);
    // After a successful save, any earlier failure message is cleared from the status bar.
    if (message.isEmpty())
        m_status->clearMessage();
    else
        m_status->showMessage(tr("The karaoke window's look could not be stored: %1").arg(message));
    // Filling the controls again puts back the stored form of the value, for example a trimmed
    // font name.
    lookShow();
}

void FrmKaraoke::fontSizeChosen()
{
    // For example, "abc" gives no size, and lookShow puts the size in force back into the box.
    const std::optional<int> size = karaokeFontSize(m_fontSize->currentText());
    if (!size) {
        lookShow();   // not a number: the size in force comes back
        return;
    }
    lookChange(KaraokeKey::FontSize, [size](KaraokeLook& l) { l.fontSize = *size; });
}

void FrmKaraoke::chooseColor(ColorSwatch* swatch)
{
    QColorDialog dlg(swatch->color(), this);
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // If the dialog is cancelled or gives an invalid colour, the swatch stays as it was and
    // nothing is stored.
    if (modal::run(dlg) == QDialog::Accepted && dlg.currentColor().isValid())
        swatch->setColor(dlg.currentColor());   // stored through colorValueChanged
}

void FrmKaraoke::fontListsFill(bool loadAll, bool sort)
{
    {
        // Blocking the box's signals keeps refilling it from emitting activated and storing a
        // font.
        const QSignalBlocker block(m_fonts);
        fontlists::fill(m_fonts, loadAll);
        if (sort)
            fontlists::fontSort(m_fonts);
    }
    // Refilling can change the box's text, so lookShow puts the font in force back.
    lookShow();
}

// ---- Window ------------------------------------------------------------------------

void FrmKaraoke::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // refresh runs before the timer starts, so the first frame already shows the current song and
    // position.
    refresh();
    m_timer->start();
}

void FrmKaraoke::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The clock is not read while the window is hidden.
    m_timer->stop();
    // A full-screen size is not stored, so the next start opens at the normal place.
    if (!isFullScreen())
        placeStore();
}

void FrmKaraoke::fullScreenToggle()
{
    if (isFullScreen()) {
        // showNormal comes before the bar and status bar show again; going to full screen, they
        // are hidden first.
        showNormal();
        m_bar->show();
        m_status->show();
    } else {
        m_bar->hide();
        m_status->hide();
        showFullScreen();
    }
}

void FrmKaraoke::escape()
{
    // In full screen, Escape only leaves full screen; a second press closes the window.
    if (isFullScreen())
        fullScreenToggle();
    else
        close();
}

void FrmKaraoke::placeRestore()
{
    const std::optional<KaraokePlace> place = karaokePlaceFrom(m_options);
    // With no stored place, the designed size set in the constructor stays.
    if (!place)
        return;
    resize(twips::sizeToPixels(place->width, place->height));
    move(twips::toPixelsX(place->left), twips::toPixelsY(place->top));
    if (isVisible())
        keepOnScreen(this);   // a hidden window is kept on the screen when it shows
}

void FrmKaraoke::placeStore()
{
    // The place is kept in twips, rounded to whole numbers, so it can be compared with the stored
    // one.
    const KaraokePlace place{int(std::lround(twips::fromPixelsX(x()))), int(std::lround(twips::fromPixelsY(y()))),
                             int(std::lround(twips::fromPixelsX(width()))),
                             int(std::lround(twips::fromPixelsY(height())))};
    // An unchanged place is not written again.
    if (karaokePlaceFrom(m_options) == place)
        return;
    setKaraokePlace(m_options, place);
    const QString message = saveKaraokePlace(place);
    if (!message.isEmpty())
        m_status->showMessage(tr("The karaoke window's place could not be stored: %1").arg(message));
}
