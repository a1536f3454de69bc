// Every window as a user sees it: at its smallest size, at its designed
// size and filling a 1920x1080 screen (the main window also with its split
// line at both ends), no visible control is drawn over another, none is cut
// away by its panel, and every caption fits its control.
#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmDialog.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "player/frmKaraoke.h"
#include "shell/frmAbout.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "widgets/guiElidedLabel.h"
#include "shell/guiStartProgram.h"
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

#include <string>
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
            // From the designed size up, the alert shows the whole signature.
            if (s > 0 && alert->elided())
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

TEST_F(LayoutFit, OtherWindowsAtTheirSmallestSize)
{
    const Forms& f = forms();
    std::vector<std::string> faults;
    const std::vector<QWidget*> windows{f.about,        f.del,         f.dialog,   f.dirNew,  f.indexSettings,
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
