/*
 * Appends records held by unique_ptr, so a returned pointer stays valid as the list grows.
 */
#include "app/ToolRecordArray.h"

#include <new>

ToolProfile* CToolRecordArray::AddNew() {
    try {
        m_records.push_back(std::make_unique<ToolProfile>());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_records.back().get();
}
