/*
 * A sunken label that shows a stored colour value as its background, converts between that value
 * and QColor, and reports clicks and value changes.
 */
#include "shell/guiColorSwatch.h"

#include "shell/guiTwips.h"

#include <QEvent>
#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget* parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 16);
    paintValue();
}

void ColorSwatch::setColorValue(qint32 value)
{
    // Always repaints but emits only when the value differs, so setting the same value twice gives
    // one signal.
    const bool changed = value != m_value;
    m_value = value;
    paintValue();
    if (changed)
        emit colorValueChanged(value);
}

QColor ColorSwatch::color() const
{
    return colorFromValue(uint32_t(m_value));
}

void ColorSwatch::setColor(const QColor& color)
{
    setColorValue(qint32(colorToValue(color)));
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A click counts only for a left-button release inside the swatch while it is enabled;
    // releasing outside cancels it.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        emit clicked();
}

void ColorSwatch::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    // A system colour follows the palette; a disabled swatch keeps showing
    // its colour (the setting is kept, only not in use).
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
        paintValue();
}

void ColorSwatch::paintValue()
{
    QPalette pal = palette();
    const QColor c = color();
    // setPalette raises a PaletteChange that calls back into this function; this check ends that
    // loop once the groups hold the colour.
    if (pal.color(QPalette::Active, QPalette::Window) == c && pal.color(QPalette::Disabled, QPalette::Window) == c)
        return; // nothing to do (also ends the PaletteChange echo)
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Window, c);
    setPalette(pal);
}
