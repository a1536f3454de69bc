#include "catalog/knownPlaces.h"

#include <algorithm>
#include <cstddef>

namespace catalog {

void KnownPlaces::add(std::string_view folder, std::string_view name, const KnownFile& file)
{
    if (!m_lastSpan || folder != m_lastFolder) {
        m_lastFolder = folder;
        m_lastSpan = &m_folders.try_emplace(m_lastFolder, Span{m_entries.size(), 0, false}).first->second;
    }
    m_entries.push_back(Entry{m_names.size(), uint32_t(name.size()), false, file});
    m_names += name;
    ++m_lastSpan->count;
}

void KnownPlaces::clear()
{
    m_names.clear();
    m_entries.clear();
    m_folders.clear();
    m_lastFolder.clear();
    m_lastSpan = nullptr;
}

KnownPlaces::Folder KnownPlaces::take(std::string_view folder)
{
    Folder f;
    f.m_places = this;
    const auto it = m_folders.find(std::string(folder));
    if (it == m_folders.end())
        return f;
    it->second.taken = true;
    f.m_first = it->second.first;
    f.m_count = it->second.count;
    return f;
}

KnownPlaces::Entry* KnownPlaces::find(size_t first, size_t count, std::string_view name)
{
    const auto begin = m_entries.begin() + std::ptrdiff_t(first);
    const auto end = begin + std::ptrdiff_t(count);
    const auto it = std::lower_bound(begin, end, name, [this](const Entry& e, std::string_view n) { return nameOf(e) < n; });
    return it != end && nameOf(*it) == name ? &*it : nullptr;
}

KnownFile* KnownPlaces::Folder::meet(std::string_view name)
{
    Entry* e = m_count ? m_places->find(m_first, m_count, name) : nullptr;
    if (!e)
        return nullptr;
    e->met = true;
    return &e->file;
}

} // namespace catalog
