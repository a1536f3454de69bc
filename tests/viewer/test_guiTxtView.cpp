// The text viewer driven through its controls, as the user sees it.
#include "settings/appSettings.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiModal.h"
#include "widgets/guiTwips.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"
#include "widgets/guiFontLists.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

using testsupport::TempHome;

namespace {

// Answers every modal dialog of the program while it lives.
class DialogAnswer {
public:
    // Installing a runner replaces the program-wide modal runner, and destruction resets it to an
    // empty one, so dialogs are answered only while this object lives. Two overlapping answers do
    // not stack: the inner one's destructor clears the runner outright instead of restoring the
    // outer one, so tests keep each answer in its own scope.
    explicit DialogAnswer(modal::Runner runner) { modal::setRunner(std::move(runner)); }
    ~DialogAnswer() { modal::setRunner({}); }
};

// Members are built in declaration order, so the temporary home exists before AppSettings and
// FrmTxtView are constructed. In reverse, the viewer, which is built from the settings, is
// destroyed before them.
struct ViewerFixture : ::testing::Test {
    TempHome home;
    AppSettings settings;
    FrmTxtView view{settings};

    // Looks a child up by object name. A missing name records a non-fatal failure naming the
    // widget and still returns null, and the helpers below dereference the result at once, so they
    // rely on every name they use existing.
    template <typename T>
    T* find(const char* name)
    {
        T* w = view.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTextEdit* box() { return find<QTextEdit>("rtfBox1"); }
    // The kind label's text is compared with viewKind() in the tests, so the label and the
    // accessor are expected to agree for every document.
    QString kind() { return find<QLabel>("lblID")->text(); }
    QString text() { return box()->toPlainText(); }
    // Reads the status bar's current message, which is where the missing-file note and the
    // save-failure note are expected.
    QString status() { return find<QStatusBar>("StatusBar1")->currentMessage(); }
    // True only if none of the seven font and colour controls is hidden. A mix of shown and hidden
    // makes both this and fontControlsHidden return false, so the tests call whichever one they
    // expect and compare it to true.
    bool fontControlsShown()
    {
        for (const char* name : {"chkCourier", "chkBold", "cmbFonts", "cmbFontSize", "colorViewFore",
                                 "colorViewBack", "lblColor"})
            if (find<QWidget>(name)->isHidden())
                return false;
        return true;
    }
    // The mirror of fontControlsShown: true only if every one of the same seven controls is
    // hidden.
    bool fontControlsHidden()
    {
        for (const char* name : {"chkCourier", "chkBold", "cmbFonts", "cmbFontSize", "colorViewFore",
                                 "colorViewBack", "lblColor"})
            if (!find<QWidget>(name)->isHidden())
                return false;
        return true;
    }
    void deactivate()
    {
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(&view, &e);
    }
    // Picks `path` in the next open dialog; records its filters.
    DialogAnswer pick(const QString& path)
    {
        // The returned DialogAnswer must be kept in a named variable, because a discarded
        // temporary would clear the runner at once. Any dialog that is not a file dialog is
        // rejected. A file dialog first has its filters, selected filter and start folder copied
        // into the fields below, and is then accepted with `path` chosen.
        return DialogAnswer([this, path](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            filters = fd->nameFilters();
            selectedFilter = fd->selectedNameFilter();
            folder = fd->directory().absolutePath();
            fd->selectFile(path);
            return int(QDialog::Accepted);
        });
    }
    // These are filled only when a file dialog runs. Each dialog overwrites them, so after a loop
    // they hold what the last dialog showed.
    QStringList filters;
    QString selectedFilter;
    QString folder;
};

// Types text as key presses; characters beyond ASCII go as key events that
// only carry their text (as an input method delivers them).
void typeText(QWidget* w, const QString& text)
{
    // Each character goes out as a KeyPress with key code 0 and the character as its text, so the
    // editor inserts from the event text and not from a key code. No release event is sent.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// One font table entry, \fs20 (half-points, so 10 points), a bold group, a \'e9 hex escape and one
// \par give two paragraphs: "Plain Bold café" and "Second".
const std::string kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Plain {\\b Bold} caf\\'e9\\par Second}";

} // namespace

TEST_F(ViewerFixture, FixedViewsHaveTheirKindCaptionAndEditability)
{
    testsupport::writeFile(home.file("CVT help.rtf"), kRtf);
    testsupport::writeFile(home.file("CVT version.rtf"), kRtf);
    testsupport::writeFile(home.file("CVT Errors.txt"), "01/02/03 Can't read MIDI: /x.mid\r\n");
    testsupport::writeFile(home.file("CVT Copyright.txt"), "KEY\r\n");
    testsupport::writeFile(home.file("index.lst"), "song.mid\r\n");
    const struct {
        void (FrmTxtView::*open)();
        const char* kind;
        QString caption;
        bool editable;
        bool rich;
    } cases[] = {
        {&FrmTxtView::viewHelp, "help", "How to use Corvatune", false, true},
        {&FrmTxtView::viewDevelopment, "viewer", "About Program Development", false, true},
        {&FrmTxtView::viewErrorLog, "error", "Error Log", false, false},
        {&FrmTxtView::viewCopyright, "copyright", "Copyright Signature Keys", true, false},
        {&FrmTxtView::viewMainIndex, "index", "Main index: " + home.file("index.lst"), false, false},
    };
    for (const auto& c : cases) {
        (view.*c.open)();
        EXPECT_EQ(kind(), c.kind);
        EXPECT_EQ(view.viewKind(), c.kind);
        EXPECT_EQ(view.windowTitle(), c.caption) << c.kind;
        EXPECT_EQ(box()->isReadOnly(), !c.editable) << c.kind;
        EXPECT_TRUE(find<QPushButton>("cmdOpen")->isHidden()) << c.kind;
        EXPECT_TRUE(view.isVisible()) << c.kind;
        EXPECT_FALSE(text().isEmpty()) << c.kind;
        // The rich flag picks which helper must hold. Plain documents need every font control
        // shown, and rich ones need them all hidden.
        EXPECT_EQ(c.rich ? fontControlsHidden() : fontControlsShown(), true) << c.kind;
    }
}

// No document is written, so every opener finds its file missing. The box is seeded with "left
// over" before each call, so the empty-text check proves that the view clears old content and does
// not merely leave it unfilled.
TEST_F(ViewerFixture, MissingFixedDocumentShowsEmptyViewerWithNote)
{
    for (auto open : {&FrmTxtView::viewHelp, &FrmTxtView::viewDevelopment, &FrmTxtView::viewErrorLog,
                      &FrmTxtView::viewCopyright, &FrmTxtView::viewMainIndex}) {
        box()->setPlainText(QStringLiteral("left over"));
        (view.*open)();
        EXPECT_TRUE(view.isVisible());
        EXPECT_EQ(text(), QString());
        EXPECT_TRUE(status().contains(QStringLiteral("does not exist"))) << status().toStdString();
    }
}

// The path is built from the trimmed standard name and extension, with the trimmed prefix added
// only when `prefix` is set. Traced: " all " and " idx " give "all.idx"; prefix 1 with "_" gives
// "_all.idx"; and prefixData " x_", trimmed to "x_", gives "x_all.idx".
TEST_F(ViewerFixture, MainIndexFollowsTheIndexSettings)
{
    // The designed settings name the file.
    EXPECT_EQ(view.mainIndexPath(), home.file("index.lst"));
    settings.change([](SettingsStore& s) {
        s.index.prefixData = QStringLiteral("_");
        s.index.standardFileData = QStringLiteral(" all ");
        s.index.indexExtension = QStringLiteral(" idx ");
    });
    EXPECT_EQ(view.mainIndexPath(), home.file("all.idx"));
    settings.change([](SettingsStore& s) { s.index.prefix = 1; });
    EXPECT_EQ(view.mainIndexPath(), home.file("_all.idx"));
    EXPECT_EQ(view.indexExtension(), "idx");
    // The index settings show every name indented by a blank.
    settings.change([](SettingsStore& s) { s.index.prefixData = QStringLiteral(" x_"); });
    EXPECT_EQ(view.mainIndexPath(), home.file("x_all.idx"));
}

// Whatever the extension, every dialog-opened view has kind "file" and shows the Open button. The
// caption's kind text follows the extension without regard to case, so "song.MTX" reads "MIDI Text
// file". ".txt" and a name with no extension both read "Text file".
TEST_F(ViewerFixture, OpenDialogViewsNameTheKindByExtension)
{
    const struct { const char* file; const char* content; const char* kindText; bool rich; } cases[] = {
        {"song.MTX", "Track 1\r\n", "MIDI Text file", false},
        {"catalogue.lst", "a.mid\r\n", "Index file", false},
        {"Guide.rtf", kRtf.c_str(), "Rich Text file", true},
        {"notes.txt", "just notes", "Text file", false},
        {"README", "no extension", "Text file", false},
    };
    for (const auto& c : cases) {
        const QString path = home.file(c.file);
        testsupport::writeFile(path, c.content);
        // The answer is declared inside the loop, so each iteration's runner is cleared before the
        // next pick installs its own.
        const auto answer = pick(path);
        view.viewAnyFile();
        EXPECT_EQ(kind(), "file");
        EXPECT_EQ(view.windowTitle(), QString::fromLatin1(c.kindText) + ": " + path);
        EXPECT_FALSE(find<QPushButton>("cmdOpen")->isHidden()) << c.file;
        EXPECT_TRUE(box()->isReadOnly());
        EXPECT_EQ(c.rich ? fontControlsHidden() : fontControlsShown(), true) << c.file;
    }
    // These hold the last dialog's values. The filter list is the converted form of
    // openDialogFilter, and the second entry is the one selected at the start.
    EXPECT_EQ(filters, QStringList({"All files (*.*)", "All Corvatune files (*.lst *.mtx *.rtf)",
                                    "Corvatune index files (*.lst)", "Corvatune midi-text files (*.mtx)",
                                    "Rich text files (*.rtf)", "Standard text files (*.txt)"}));
    EXPECT_EQ(selectedFilter, "All Corvatune files (*.lst *.mtx *.rtf)");
}

// openDialogFilter produces "label|pattern" pairs joined by '|', with patterns separated by "; ".
// nameFilters turns such a string into Qt filters. A label without parentheses gets its patterns
// appended in parentheses with ';' replaced by a blank ("Lists (*.a *.b)"). A label that already
// has them is kept as it is ("Any (*)"). The trailing '|' adds no empty entry.
TEST_F(ViewerFixture, OpenDialogFilterText)
{
    EXPECT_EQ(FrmTxtView::openDialogFilter("lst"),
              "All files (*.*)|*.*|All Corvatune files (*.lst *.mtx *.rtf)|*.lst; *.mtx; *.rtf|"
              "Corvatune index files (*.lst)|*.lst|Corvatune midi-text files (*.mtx)|*.mtx|"
              "Rich text files (*.rtf)|*.rtf|Standard text files (*.txt)|*.txt");
    EXPECT_EQ(FrmTxtView::nameFilters("Lists|*.a;*.b|Any (*)|*|"), QStringList({"Lists (*.a *.b)", "Any (*)"}));
}

// The MIDI text opener offers only the .mtx filter and starts in the home folder. The file's CR LF
// is shown as a single "\n".
TEST_F(ViewerFixture, MidiTextViewStartsInProgramFolder)
{
    const QString path = home.file("song.mtx");
    testsupport::writeFile(path, "Header\r\n");
    const auto answer = pick(path);
    view.viewMidiText();
    EXPECT_EQ(filters, QStringList({"Corvatune midi-text files (*.mtx)"}));
    EXPECT_EQ(QDir(folder), QDir(home.path()));
    EXPECT_EQ(kind(), "miditext");
    EXPECT_EQ(view.windowTitle(), "MIDI Text file: " + path);
    EXPECT_EQ(text(), "Header\n");
    EXPECT_FALSE(find<QPushButton>("cmdOpen")->isHidden());
}

// One answer rejects both dialogs. Neither opener may then change the kind, caption or text of the
// error log already loaded, nor show the hidden viewer again.
TEST_F(ViewerFixture, CancelledDialogChangesNothing)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "line");
    view.viewErrorLog();
    view.hide();
    const DialogAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
    view.viewAnyFile();
    view.viewMidiText();
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(kind(), "error");
    EXPECT_EQ(view.windowTitle(), "Error Log");
    EXPECT_EQ(text(), "line");
}

// The bytes 0xE9 and 0x80 are decoded through code page 1252 to é and €. CR LF, a lone CR and a
// lone LF each become one newline.
TEST_F(ViewerFixture, PlainTextIsDecodedFromCodePage1252)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "caf\xe9 \x80\r\nnext\rlast\n");
    view.viewErrorLog();
    EXPECT_EQ(text(), QString::fromUtf8("caf\u00e9 \u20ac\nnext\nlast\n"));
}

// The fragments of the first block are scanned. "Bold" must carry bold weight, and "Plain " must
// carry normal weight at 10 points, coming from \fs20.
TEST_F(ViewerFixture, RichTextKeepsItsFormatting)
{
    testsupport::writeFile(home.file("CVT help.rtf"), kRtf);
    view.viewHelp();
    EXPECT_EQ(text(), QString::fromUtf8("Plain Bold caf\u00e9\nSecond"));
    const QTextBlock first = box()->document()->firstBlock();
    bool sawBold = false, sawPlain = false;
    for (auto it = first.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text() == "Bold")
            sawBold = f.charFormat().fontWeight() == QFont::Bold;
        if (f.text() == "Plain ")
            sawPlain = f.charFormat().fontWeight() == QFont::Normal && f.charFormat().fontPointSize() == 10;
    }
    EXPECT_TRUE(sawBold);
    EXPECT_TRUE(sawPlain);
    // The viewer's font choice does not touch a rich document.
    find<QCheckBox>("chkBold")->setChecked(true);
    // The first fragment is "Plain ". Checking chkBold must leave it non-bold, because the
    // viewer's own font applies only to plain documents.
    EXPECT_NE(box()->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// There are 67 entries, one for each whole point size from 6 to 72. A size typed and confirmed
// with Return is clamped to that range: "100" becomes 72 and "3" becomes 6. Trailing non-digits
// are dropped ("14pt" becomes 14), a non-number falls to 6, and a fraction such as 10.5 is kept.
TEST_F(ViewerFixture, FontSizeIsClampedToSixToSeventyTwo)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "text");
    view.viewErrorLog();
    auto* size = find<QComboBox>("cmbFontSize");
    ASSERT_EQ(size->count(), 67);
    EXPECT_EQ(size->itemText(0), "6");
    EXPECT_EQ(size->itemText(66), "72");
    const struct { const char* typed; const char* shown; double points; } cases[] = {
        {"100", "72", 72}, {"3", "6", 6}, {"12", "12", 12}, {"14pt", "14", 14}, {"abc", "6", 6}, {"10.5", "10.5", 10.5},
    };
    for (const auto& c : cases) {
        size->lineEdit()->setText(QLatin1String(c.typed));
        QTest::keyClick(size->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(size->currentText(), c.shown) << c.typed;
        EXPECT_EQ(box()->document()->defaultFont().pointSizeF(), c.points) << c.typed;
    }
    // A choice from the list is applied too.
    size->setCurrentIndex(size->findText("20"));
    // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
    // signal is emitted by hand to stand for a pick from the list.
    emit size->activated(size->currentIndex());
    EXPECT_EQ(box()->document()->defaultFont().pointSizeF(), 20);
}

// A family takes effect when the font box's activated signal fires, and chkBold sets the default
// font's weight. chkCourier copies the text of lblStandardFont into the font box and disables the
// box, which is why the label is set first. Unchecking it enables the box again.
TEST_F(ViewerFixture, PlainTextTakesTheChosenFontAndColours)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "text");
    view.viewErrorLog();
    auto* fonts = find<QComboBox>("cmbFonts");
    fonts->setCurrentText("Times New Roman");
    emit fonts->activated(0);
    EXPECT_EQ(box()->document()->defaultFont().family(), "Times New Roman");

    find<QCheckBox>("chkBold")->setChecked(true);
    EXPECT_TRUE(box()->document()->defaultFont().bold());

    find<QLabel>("lblStandardFont")->setText("Courier New");
    find<QCheckBox>("chkCourier")->setChecked(true);
    EXPECT_EQ(fonts->currentText(), "Courier New");
    EXPECT_FALSE(fonts->isEnabled());
    EXPECT_EQ(box()->document()->defaultFont().family(), "Courier New");
    find<QCheckBox>("chkCourier")->setChecked(false);
    EXPECT_TRUE(fonts->isEnabled());

    // Swatch values keep red in the low byte and blue in the high byte, so 0x0000FF becomes
    // QColor(255, 0, 0). The foreground starts at 0. The background's start value is passed
    // through colorFromValue to give the palette's Base colour.
    auto* fore = find<ColorSwatch>("colorViewFore");
    auto* back = find<ColorSwatch>("colorViewBack");
    EXPECT_EQ(fore->colorValue(), 0);
    EXPECT_EQ(back->colorValue(), qint32(0x80000005u));
    EXPECT_EQ(box()->palette().color(QPalette::Base), colorFromValue(0x80000005u));
    fore->setColorValue(0x0000FF); // &H000000FF: red
    // Both the setter and the "colorValue" property must reach the text box's palette, since the
    // settings use the property.
    back->setProperty("colorValue", 0xFF0000); // blue, as the settings set it
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(box()->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// Whatever the user changes is written to the settings at once: a typed "100" is stored clamped as
// the string "72", bold is stored as 1, and a move in pixels is stored in twips. After that,
// replace() pushes a whole edited store back into the controls, the position and the size.
TEST_F(ViewerFixture, AppearanceAndPlaceAreSettingsBothWays)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "text");
    view.viewErrorLog();
    // What the user chooses is the setting at once.
    auto* size = find<QComboBox>("cmbFontSize");
    size->lineEdit()->setText(QStringLiteral("100"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(settings.values().main.viewerFontSize, "72");
    find<QCheckBox>("chkBold")->setChecked(true);
    EXPECT_EQ(settings.values().main.viewerFontBold, 1);
    find<ColorSwatch>("colorViewBack")->setColorValue(0xFF0000);
    EXPECT_EQ(settings.values().main.viewerBackColor, 0xFF0000);
    // Converting the twips to pixels first lets the stored position be compared exactly with 1500
    // and 600.
    view.move(twips::toPixelsX(1500), twips::toPixelsY(600));
    EXPECT_EQ(settings.values().main.viewerPositionX, 1500);
    EXPECT_EQ(settings.values().main.viewerPositionY, 600);

    // Settings read from a file show in the viewer, its place included.
    SettingsStore s = settings.values();
    s.main.viewerFont = QStringLiteral("Times New Roman");
    s.main.viewerFontSize = QStringLiteral("11");
    s.main.viewerFontBold = 0;
    s.main.viewerForeColor = 255;
    s.main.viewerPositionX = 3000;
    s.main.viewerPositionY = 1500;
    s.main.viewerSizeX = 12000;
    s.main.viewerSizeY = 4500;
    // replace() sets the whole store in one step, unlike change(). The controls and the window
    // geometry are expected to follow it, with the sizes converted from twips.
    settings.replace(s);
    EXPECT_EQ(find<QComboBox>("cmbFonts")->currentText(), "Times New Roman");
    EXPECT_EQ(size->currentText(), "11");
    EXPECT_FALSE(find<QCheckBox>("chkBold")->isChecked());
    EXPECT_EQ(find<ColorSwatch>("colorViewFore")->colorValue(), 255);
    EXPECT_EQ(view.pos(), QPoint(twips::toPixelsX(3000), twips::toPixelsY(1500)));
    EXPECT_EQ(view.size(), twips::sizeToPixels(12000, 4500));
}

// Clicking a swatch opens a colour dialog through the modal runner. An accepted green (0, 128, 0)
// is stored as 0x008000, which reads the same in either byte order because red and blue are zero,
// and it is applied to the text colour. Each answer sits in its own block, so its runner is gone
// before the next click.
TEST_F(ViewerFixture, SwatchOpensColourDialog)
{
    testsupport::writeFile(home.file("CVT Errors.txt"), "text");
    view.viewErrorLog();
    auto* fore = find<ColorSwatch>("colorViewFore");
    {
        const DialogAnswer choose([](QDialog& d) {
            qobject_cast<QColorDialog*>(&d)->setCurrentColor(QColor(0, 128, 0));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(fore, Qt::LeftButton);
    }
    EXPECT_EQ(fore->colorValue(), 0x008000);
    EXPECT_EQ(box()->palette().color(QPalette::Text), QColor(0, 128, 0));
    {
        // The rejected dialog has its colour changed first, to show that a cancelled choice is not
        // taken even though the dialog held a new colour.
        const DialogAnswer cancel([](QDialog& d) {
            qobject_cast<QColorDialog*>(&d)->setCurrentColor(QColor(1, 2, 3));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(fore, Qt::LeftButton);
    }
    EXPECT_EQ(fore->colorValue(), 0x008000);
    EXPECT_TRUE(view.isVisible());
}

// The literal is split as "\xa0" "2" so that the hex escape does not swallow the '2'. A merged
// "\xa02" would be read as one hex escape.
TEST_F(ViewerFixture, EditedKeysAreWrittenExactlyWhenDeactivated)
{
    const QString keys = home.file("CVT Copyright.txt");
    testsupport::writeFile(keys, "KEY1\r\nKEY\xa0" "2");
    view.viewCopyright();
    // toRawText is used because toPlainText turns U+2029 into '\n' and a no-break space into a
    // plain space. This keeps both visible, showing that the lines are separate paragraphs and
    // that byte 0xA0 was read as U+00A0.
    EXPECT_EQ(box()->document()->toRawText(), QString::fromUtf8("KEY1\u2029KEY\u00a0" "2"));
    deactivate();
    EXPECT_EQ(testsupport::readFile(keys), "KEY1\r\nKEY\xa0" "2"); // unchanged, untouched

    // Ctrl+End, Return and the typed "KéY3" add a third line. On the write, é must go back to the
    // single byte 0xE9, the lines must be joined with CR LF, and no line end may follow the last
    // one.
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Return);
    typeText(box(), QString::fromUtf8("K\u00e9Y3"));
    deactivate();
    // Every byte kept (the no-break space too), CR LF between lines, no line end added.
    EXPECT_EQ(testsupport::readFile(keys), "KEY1\r\nKEY\xa0" "2\r\nK\xe9Y3");

    // The other views cannot be edited, and nothing is written for them.
    testsupport::writeFile(home.file("CVT Errors.txt"), "log");
    view.viewErrorLog();
    // Typing into the read-only error log leaves its text as "log". Deactivating then writes
    // neither the keys file nor the log.
    QTest::keyClicks(box(), "typed");
    EXPECT_EQ(text(), "log");
    deactivate();
    EXPECT_EQ(testsupport::readFile(keys), "KEY1\r\nKEY\xa0" "2\r\nK\xe9Y3");
    EXPECT_EQ(testsupport::readFile(home.file("CVT Errors.txt")), "log");
}

TEST_F(ViewerFixture, KeysStartingFromNothingAndClosing)
{
    const QString keys = home.file("CVT Copyright.txt");
    view.viewCopyright();
    EXPECT_EQ(text(), QString());
    QTest::keyClicks(box(), "MyName");
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    EXPECT_EQ(testsupport::readFile(keys), "MyName");
}

TEST_F(ViewerFixture, FailedKeysWriteIsReportedAndLosesNothing)
{
    const QString keys = home.file("CVT Copyright.txt");
    testsupport::writeFile(keys, "OLD");
    view.viewCopyright();
    // The cursor starts at position 0, so "NEW" goes in front of the loaded "OLD", which gives
    // "NEWOLD".
    QTest::keyClicks(box(), "NEW");
    // The keys file turns into a folder: it cannot be replaced.
    QFile::remove(keys);
    ASSERT_TRUE(QDir(home.path()).mkdir("CVT Copyright.txt"));
    QStringList told;
    QObject::connect(&view, &FrmTxtView::keysNotSaved, [&told](const QString& m) { told << m; });
    deactivate();
    EXPECT_TRUE(QFileInfo(keys).isDir());
    EXPECT_TRUE(status().contains("could not be saved")) << status().toStdString();
    ASSERT_EQ(told.size(), 1);   // the program hears of it, to say it where the user looks
    EXPECT_EQ(told.first(), view.keysSaveError());
    // Neither another document nor "Close" drops the unsaved keys.
    testsupport::writeFile(home.file("CVT Errors.txt"), "log");
    view.viewErrorLog();
    EXPECT_EQ(kind(), "copyright");
    EXPECT_EQ(text(), "NEWOLD");
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_TRUE(view.isVisible());
    // The edit stays, and is written once the file can be written again.
    ASSERT_TRUE(QDir(home.path()).rmdir("CVT Copyright.txt"));
    deactivate();
    EXPECT_EQ(testsupport::readFile(keys), "NEWOLD");
    EXPECT_TRUE(view.keysSaveError().isEmpty());
}

TEST_F(ViewerFixture, WindowHasAMinimumSize)
{
    // The designed smallest size, raised to what the row of controls under
    // the document needs so that none of them is squeezed into another.
    const QSize designed = twips::sizeToPixels(5940, 1950);
    // The minimum is the designed twips size, enlarged in each dimension to the layout's own
    // minimum.
    EXPECT_EQ(view.minimumSize(), designed.expandedTo(view.layout()->minimumSize()));
    view.show();
    // Resizing a shown window to 10×10 must be held at least at the designed twips size.
    view.resize(10, 10);
    EXPECT_GE(view.width(), twips::toPixelsX(5940));
    EXPECT_GE(view.height(), twips::toPixelsY(1950));
}

TEST(FontBoxes, ATypedSizeStaysAsTyped)
{
    // The viewer's and the karaoke window's size boxes: typing "3" with "30"
    // in the list must not complete to 30.
    QWidget parent;
    // The box comes from fontlists::fontSizeBox, the same one the viewer uses. It is cleared
    // first, so the single typed "3" is all the edit text, and it must stay "3" although "30" in
    // the list begins with it.
    QComboBox* size = fontlists::fontSizeBox(&parent);
    size->addItems({QStringLiteral("30"), QStringLiteral("36")});
    size->setEditText({});
    QTest::keyClicks(size, QStringLiteral("3"));
    EXPECT_EQ(size->currentText(), QStringLiteral("3"));
}
