/*
 * Builds a frameless splash widget of fixed size from white, centred labels over a painted
 * gradient. Two timers run from construction: one cycles the colour of the last credit line, the
 * other asks for the end after 12 seconds. Presses on the widget or any of its labels, and loss of
 * activation, also ask for the end. Every one of these only emits endRequested, so the code
 * listening to that signal decides when the splash closes.
 */
#include "shell/frmSplash.h"

#include "common/appInfo.h"
#include "widgets/guiTwips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// pointSize 0 keeps the inherited size; the text is white through the WindowText role and
// word-wrapped so long lines stay inside the fixed width.
QLabel* splashLabel(QWidget* parent, const char* name, const QString& text, int pointSize, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QFont f = l->font();
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

} // namespace

FrmSplash::FrmSplash(const QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(appinfo::productTitle());
    // Given in twips and converted to pixels, so the size follows the screen's resolution.
    setFixedSize(twips::sizeToPixels(6000, 4200));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 18, 24, 14);
    lblProductName = splashLabel(this, "lblProductName", appinfo::productTitle(), 28, true);
    lblVersion = splashLabel(this, "lblVersion", QStringLiteral("Version ") + appinfo::versionText(), 11);
    lbl = splashLabel(this, "lbl", QStringLiteral("Several utilities for MIDI and Karaoke file collection maintainance"), 0);
    box->addWidget(lblProductName);
    box->addWidget(lblVersion);
    box->addWidget(lbl);
    box->addStretch();
    const char* const lines[] = {
        "Program design and code: the Corvatune developers",
        "Conversion plug-ins: Kesto Varns",
        "Playback: FluidSynth",
        "Built with Qt",
        "Freeware - enjoy your music!",
    };
    // credits has five slots and lines five texts; the labels are named lblTest1 to lblTest5.
    for (size_t i = 0; i < credits.size(); ++i) {
        const QByteArray name = "lblTest" + QByteArray::number(int(i) + 1);
        credits[i] = splashLabel(this, name.constData(), QString::fromLatin1(lines[i]), 0);
        box->addWidget(credits[i]);
    }
    box->addStretch();
    lblInfo = splashLabel(this, "lblInfo", QString(), 0);
    // Room for two text lines plus a margin is reserved up front, so a progress text that wraps
    // does not change the layout.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().height() * 2 + 4);
    box->addWidget(lblInfo);

    // Clicking anywhere on the splash ends it.
    for (QLabel* l : findChildren<QLabel*>())
        l->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);
    Timer1->start();
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(12000);
    Timer2->setSingleShot(true);
    // Single shot: endRequested is emitted once, 12 s after construction.
    connect(Timer2, &QTimer::timeout, this, &FrmSplash::endRequested);
    Timer2->start();

    // The first colour shown comes from m_creditColor's start value; Timer1 changes it from its
    // first tick on.
    QPalette p = credits[4]->palette();
    p.setColor(QPalette::WindowText, colorFromValue(m_creditColor));
    credits[4]->setPalette(p);

    if (const QScreen* s = QGuiApplication::primaryScreen())
        centreOn(s->geometry());
}

void FrmSplash::centreOn(const QRect& area)
{
    // Integer centring: a 400-pixel-wide splash over an area 1920 wide starting at x 0 is moved to
    // x 760.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void FrmSplash::infoShow(const QString& text)
{
    lblInfo->setText(text);
    // repaint draws at once instead of queuing an update.
    lblInfo->repaint();
}

void FrmSplash::Timer1_Timer()
{
    // A four-step cycle: from the start value 0x00FF00 the ticks give 0x00FFFF, 0xFFFFFF, 0x000000
    // and back to 0x00FF00, one full round every 2 seconds. Any value outside the cycle returns to
    // the start value.
    switch (m_creditColor) {
    case 0x00FF00: m_creditColor = 0x00FFFF; break; // green -> yellow
    case 0x00FFFF: m_creditColor = 0xFFFFFF; break; // yellow -> white
    case 0xFFFFFF: m_creditColor = 0x000000; break; // white -> black
    default: m_creditColor = 0x00FF00; break;       // anything else -> green
    }
    QPalette p = credits[4]->palette();
    p.setColor(QPalette::WindowText, colorFromValue(m_creditColor));
    credits[4]->setPalette(p);
}

bool FrmSplash::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        if (m_main)
            centreOn(m_main->frameGeometry());
        break;
    case QEvent::WindowDeactivate:
        emit endRequested();
        break;
    // Consumed after the signal, so the base class never sees the press.
    case QEvent::MouseButtonPress:
        emit endRequested();
        return true;
    default:
        break;
    }
    return QWidget::event(e);
}

bool FrmSplash::eventFilter(QObject* watched, QEvent* e)
{
    // Installed on every label, so a press that lands on a label asks for the end as well.
    if (e->type() == QEvent::MouseButtonPress) {
        emit endRequested();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void FrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x10, 0x20, 0x60));
    g.setColorAt(1, QColor(0x02, 0x04, 0x18));
    p.fillRect(rect(), g);
    p.setPen(QColor(0x80, 0xA0, 0xFF));
    // Shrunk by one pixel so the right and bottom edges of the border fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
