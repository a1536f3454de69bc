#include "shell/frmAction.h"

#include "widgets/guiTwips.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

FrmAction::FrmAction(QWidget* over)
    // A tool window owned by the main window: window managers keep it above
    // its owner (and only above its owner), and it never takes the focus.
    : QWidget(over, Qt::Tool | Qt::FramelessWindowHint), m_over(over)
{
    setObjectName(QStringLiteral("frmAction"));
    setWindowTitle(QStringLiteral("Please wait"));
    setFixedSize(twips::sizeToPixels(3000, 900));
    setAttribute(Qt::WA_ShowWithoutActivating);
    placeOverMain();
}

void FrmAction::placeOverMain()
{
    if (!m_over)
        return;
    // left = (main width - own width) / 2 + main left; top = main top + 400 twips
    const QRect mg = m_over->frameGeometry();
    move(mg.left() + (mg.width() - frameGeometry().width()) / 2, mg.top() + twips::toPixelsY(400));
}

bool FrmAction::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        placeOverMain();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void FrmAction::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0xFF, 0xE0));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int iconSize = std::min(height() - 12, 32);
    const QIcon icon = style()->standardIcon(QStyle::SP_BrowserReload);
    icon.paint(&p, QRect(10, (height() - iconSize) / 2, iconSize, iconSize));
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(iconSize + 16, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Please wait..."));
}
