/*
 * Paints the label's text shortened in the middle to fit between its frame and a fixed padding,
 * and shows the whole text as a tooltip only when it was shortened. The size hints measure the
 * whole text, and elided() compares that hint with the current width.
 */
#include "widgets/guiElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {
constexpr int kPadding = 4;   // room left and right of the text
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // Whole text width plus padding and frame on both sides: a 100 px text with a 1 px frame asks
    // for 110 px.
    return {fm.horizontalAdvance(text()) + 2 * kPadding + 2 * frameWidth(), fm.height() + 2 * frameWidth()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // Only padding and frame, so a layout may shrink the label down to no visible text at all.
    return {2 * kPadding + 2 * frameWidth(), sizeHint().height()};
}

bool ElidedLabel::elided() const
{
    return sizeHint().width() > width();
}

bool ElidedLabel::event(QEvent* e)
{
    // The whole text as tooltip, only when it is not shown whole (an
    // explicitly set tooltip wins).
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (elided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // The tooltip event counts as handled whether it was shown or hidden.
        return true;
    }
    return QLabel::event(e);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect box = contentsRect().adjusted(kPadding, 0, -kPadding, 0);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, box.width());
    style()->drawItemText(&p, box, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
