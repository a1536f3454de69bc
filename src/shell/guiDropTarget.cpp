/*
 * Installs an event filter on a window; the filter accepts drags that carry local file paths and
 * passes the first dropped path to a callback.
 */
#include "shell/guiDropTarget.h"

#include "shell/guiOpenWith.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// Watches the window's drag events; child controls that take no drops
// pass theirs up to the window.
class FileDropFilter : public QObject {
public:
    // Parented to the window, so it is deleted together with it.
    FileDropFilter(QWidget* window, std::function<void(const QString&)> open)
        : QObject(window)
        , m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* drag = static_cast<QDragMoveEvent*>(e);
            if (drag->mimeData() && !localPathsOf(*drag->mimeData()).isEmpty())
                drag->acceptProposedAction();
            else
                drag->ignore();
            // Consumed whether accepted or not, so the window's own drag handlers never see these
            // events.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(e);
            const QStringList paths = drop->mimeData() ? localPathsOf(*drop->mimeData()) : QStringList();
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Only the first path is opened; any further dropped files are ignored.
            m_open(paths.first());
            return true;
        }
        default:
            return QObject::eventFilter(watched, e);
        }
    }

private:
    std::function<void(const QString&)> m_open;
};

} // namespace

void acceptFileDrops(QWidget* window, std::function<void(const QString& path)> open)
{
    window->setAcceptDrops(true);
    window->installEventFilter(new FileDropFilter(window, std::move(open)));
}
