/*
 * Stores the path before emitting, so slots that read selectedPath() see the new one.
 */
#include "widgets/guiMainParts.h"

void FileSelection::select(const QString& path)
{
    m_path = path;
    emit selectionChanged(path);
}
