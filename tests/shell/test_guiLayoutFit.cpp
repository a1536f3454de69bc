// Every window as a user sees it: at its smallest size, at its designed
// size and filling a 1920x1080 screen (the main window also with its split
// line at both ends), no visible control is drawn over another, none is cut
// away by its panel, and every caption fits its control.
#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmMoveRename.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "player/frmKaraoke.h"
#include "shell/frmAbout.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "widgets/guiElidedLabel.h"
#include "shell/guiStartProgram.h"
#include "widgets/guiTwips.h"
#include "settings/appSettings.h"
#include "settings/windowDefaults.h"
#include "viewer/frmTxtView.h"
#include "support/guiSongsProgram.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// The controls a user looks at; their insides (a list's viewport, a spin
// box's edit line) belong to them.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QProgressBar*>(w)
        || qobject_cast<const QSlider*>(w) || qobject_cast<const QLineEdit*>(w);
}

std::string nameOf(const QWidget* w)
{
    const QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return n.toStdString();
}

struct Placed {
    QWidget* control;
    QRect area;   // in the coordinates of `within`, cut by every panel around it
};

std::vector<Placed> visibleControls(QWidget* within)
{
    std::vector<Placed> found;
    for (QWidget* c : within->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(within) || !isControl(c) || c->isWindow())
            continue;
        bool inner = false;
        QRect area(c->mapTo(within, QPoint(0, 0)), c->size());
        for (QWidget* p = c->parentWidget(); p && p != within; p = p->parentWidget()) {
            if (isControl(p))
                inner = true;
            area &= QRect(p->mapTo(within, QPoint(0, 0)), p->size());
        }
        area &= within->rect();
        if (!inner)
            found.push_back({c, area});
    }
    return found;
}

QString shownText(QString text)
{
    // "&Open" shows as "Open".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Width the control needs to show its caption whole, or 0 when it shows no
// caption of its own.
int captionWidth(const QWidget* c)
{
    // It shortens its text in the middle, with the whole text as tooltip.
    if (qobject_cast<const ElidedLabel*>(c))
        return 0;
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            return 0;
        int widest = 0;
        for (const QString& line : shownText(l->text()).split(QLatin1Char('\n')))
            widest = std::max(widest, l->fontMetrics().horizontalAdvance(line));
        return widest + 2 * l->margin() + (l->frameWidth() * 2);
    }
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c))
        return static_cast<const QAbstractButton*>(c)->text().isEmpty() ? 0 : c->sizeHint().width();
    if (const auto* b = qobject_cast<const QPushButton*>(c)) {
        if (b->text().isEmpty())
            return 0;
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return b->fontMetrics().horizontalAdvance(shownText(b->text())) + icon + 6;
    }
    return 0;
}

// Every problem a user would see, one line each.
std::vector<std::string> layoutFaults(QWidget* within, const std::string& where)
{
    std::vector<std::string> faults;
    const std::vector<Placed> shown = visibleControls(within);
    for (const Placed& p : shown) {
        const std::string name = nameOf(p.control);
        // The splitter reaches past both ends of its room, so that its
        // thumb's centre can follow the split line; only its track is cut.
        if (p.area.size() != p.control->size() && !qobject_cast<QSlider*>(p.control)) {
            faults.push_back(where + ": " + name + " is cut by its panel");
            continue;
        }
        const int need = captionWidth(p.control);
        if (need > p.control->width())
            faults.push_back(where + ": " + name + " is " + std::to_string(p.control->width()) + " px wide, its text needs "
                             + std::to_string(need));
        const int lineHeight = p.control->fontMetrics().height();
        if (const auto* b = qobject_cast<const QPushButton*>(p.control);
            b && !b->icon().isNull() && b->height() < b->iconSize().height() + 6)
            faults.push_back(where + ": " + name + " is " + std::to_string(b->height()) + " px tall, its icon needs "
                             + std::to_string(b->iconSize().height() + 6));
        if (need > 0 && p.control->height() < lineHeight)
            faults.push_back(where + ": " + name + " is " + std::to_string(p.control->height())
                             + " px tall, its text needs " + std::to_string(lineHeight));
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].area.intersects(shown[j].area))
                faults.push_back(where + ": " + nameOf(shown[i].control) + " and " + nameOf(shown[j].control)
                                 + " overlap");
    return faults;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

class LayoutFit : public ::testing::Test {
protected:
    SongsProgram program;
    FrmMain* w = program.main();
    QWidget* area = child<QWidget>(w, "mainArea");
    QSlider* splitter = child<QSlider>(w, "Slider1");

    void sizeTo(QWidget* window, QSize size)
    {
        window->resize(size);
        QApplication::processEvents();
    }
    void splitAt(int value)
    {
        splitter->setValue(value);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(LayoutFit, MainWindowAtEverySizeAndSplit)
{
    // The alert holds a long signature, as it does for many files.
    auto* alert = child<ElidedLabel>(w, "lblCopyright");
    alert->setText(QStringLiteral("(c) 2007 Carlos Viola Iborra, all rights reserved"));
    alert->show();

    std::vector<std::string> faults;
    const QSize sizes[] = {QSize(1, 1), w->size(), QSize(1920, 1040)};
    const char* names[] = {"smallest", "designed", "maximised"};
    for (int s = 0; s < 3; ++s) {
        sizeTo(w, sizes[s]);
        for (int value : {0, 1200, 2000}) {
            splitAt(value);
            const std::string where = std::string(names[s]) + " " + std::to_string(w->width()) + "x"
                                      + std::to_string(w->height()) + ", split " + std::to_string(splitter->value());
            for (const std::string& f : layoutFaults(area, where))
                faults.push_back(f);
            // From the designed size up, the alert shows the whole signature
            // (on a screen too small for the designed size, the window is
            // shrunk to fit and the alert may shorten it).
            const bool designedWidthFits = w->width() >= twips::toPixelsX(windowdefaults::kMainWidth);
            if (s > 0 && designedWidthFits && alert->elided())
                faults.push_back(where + ": the copyright alert is shortened");
        }
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);

    // Where it cannot show it whole, the alert shortens the signature in the
    // middle and shows it whole as its tooltip.
    sizeTo(w, QSize(1, 1));
    ASSERT_TRUE(alert->elided());
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), alert->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(alert, &help);
    EXPECT_EQ(QToolTip::text(), alert->text());
}

// ctest runs these checks again at 150 % and 200 % (QT_SCALE_FACTOR): the
// windows really are drawn at that scale then.
TEST_F(LayoutFit, WindowsDrawAtTheScaleAskedFor)
{
    bool set = false;
    const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    w->show();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(w->devicePixelRatioF(), set ? asked : 1.0);
}

TEST_F(LayoutFit, OtherWindowsAtTheirSmallestSize)
{
    const Forms& f = forms();
    std::vector<std::string> faults;
    const std::vector<QWidget*> windows{f.about,        f.del,         f.moveRenameDialog,   f.dirNew,  f.indexSettings,
                                        f.infSettings, f.preferences, f.toolSettings, f.txtView, f.karaoke};
    for (QWidget* window : windows) {
        if (!window)
            continue;
        window->show();
        for (QSize size : {QSize(1, 1), window->sizeHint().expandedTo(window->minimumSize())}) {
            sizeTo(window, size);
            const std::string where = nameOf(window) + " " + std::to_string(window->width()) + "x"
                                      + std::to_string(window->height());
            for (const std::string& fault : layoutFaults(window, where))
                faults.push_back(fault);
        }
        window->hide();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

// ---- A dark desktop theme --------------------------------------------------------

namespace {

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The contrast ratio of two colours (1 to 21); 3 is the least for text a
// user reads without effort at these sizes.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a control's text is drawn in, and the colour behind it.
std::pair<QColor, QColor> textColours(const QWidget* c)
{
    const QPalette& p = c->palette();
    if (qobject_cast<const QAbstractScrollArea*>(c) || qobject_cast<const QLineEdit*>(c)
        || qobject_cast<const QAbstractSpinBox*>(c))
        return {p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton*>(c) || qobject_cast<const QComboBox*>(c))
        return {p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    // Labels, check boxes and radio buttons draw on what is behind them.
    const QWidget* behind = c;
    while (behind->parentWidget() && !behind->autoFillBackground() && !behind->isWindow())
        behind = behind->parentWidget();
    return {p.color(QPalette::WindowText), behind->palette().color(QPalette::Window)};
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2d, 0x2d, 0x30), base(0x1e, 0x1e, 0x1e), text(0xe6, 0xe6, 0xe6);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::Light, QColor(0x50, 0x50, 0x55));
        p.setColor(g, QPalette::Dark, QColor(0x18, 0x18, 0x18));
        p.setColor(g, QPalette::Shadow, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, QColor(0x90, 0x90, 0x90));
    return p;
}

// Every visible control with a caption or text whose text colour does not
// stand out from what is behind it.
std::vector<std::string> unreadable(QWidget* window, const std::string& where)
{
    std::vector<std::string> faults;
    for (const Placed& placed : visibleControls(window)) {
        const QWidget* c = placed.control;
        // Colour swatches show a colour, not a text.
        if (const auto* l = qobject_cast<const QLabel*>(c); l && l->text().trimmed().isEmpty())
            continue;
        const auto [fore, back] = textColours(c);
        const double ratio = contrast(fore, back);
        if (ratio < 3.0)
            faults.push_back(where + ": " + nameOf(c) + " shows " + fore.name().toStdString() + " on "
                             + back.name().toStdString() + " (contrast " + std::to_string(ratio) + ")");
    }
    return faults;
}

// Sets the application's palette while it lives, as a desktop theme does.
class AppPalette {
public:
    explicit AppPalette(const QPalette& palette) : m_old(QApplication::palette()) { QApplication::setPalette(palette); }
    ~AppPalette() { QApplication::setPalette(m_old); }
private:
    QPalette m_old;
};

} // namespace

TEST(ThemeFit, DarkThemeEveryTextReadableSystemColoursFollowUserColoursKept)
{
    const AppPalette dark(darkPalette());
    SongsProgram program;
    FrmMain* w = program.main();
    const Forms& f = forms();
    std::vector<std::string> faults;
    for (QWidget* window : std::vector<QWidget*>{w, f.about, f.del, f.moveRenameDialog, f.dirNew, f.indexSettings, f.infSettings,
                                                 f.preferences, f.toolSettings, f.txtView, f.karaoke}) {
        if (!window)
            continue;
        window->show();
        QApplication::processEvents();
        for (const std::string& fault : unreadable(window, nameOf(window)))
            faults.push_back(fault);
        if (window != w)
            window->hide();
    }
    EXPECT_TRUE(faults.empty()) << joined(faults);

    // The list colours the user chose (the shipped green on black) stay.
    auto* File1 = child<QWidget>(w, "File1");
    const SettingsStore::Preferences& prefs = testProgram().settings().values().preferences;
    EXPECT_EQ(File1->palette().color(QPalette::Base), colorFromValue(uint32_t(prefs.colorFileB)));
    EXPECT_EQ(File1->palette().color(QPalette::Text), colorFromValue(uint32_t(prefs.colorFileF)));

    // The system's colours, chosen in the preferences, are the theme's; a
    // new theme while the program runs is followed at once.
    testProgram().settings().change([](SettingsStore& s) { s.preferences.windowsColors = 1; });
    EXPECT_EQ(File1->palette().color(QPalette::Base), darkPalette().color(QPalette::Base));
    {
        QPalette light = darkPalette();
        light.setColor(QPalette::Base, Qt::white);
        light.setColor(QPalette::Text, Qt::black);
        const AppPalette themeChange(light);
        QApplication::processEvents();
        EXPECT_EQ(File1->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(File1->palette().color(QPalette::Text), QColor(Qt::black));
    }
    QApplication::processEvents();
    EXPECT_EQ(File1->palette().color(QPalette::Base), darkPalette().color(QPalette::Base));
}
