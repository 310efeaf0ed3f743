#pragma once

#include <memory>
#include <vector>

#include "machine/ToolProfile.h"

// An owning list of tool records: emptying or destroying it deletes every record.
class CToolRecordArray {
public:
    // Appends a record with the constructor's values; null when memory runs out.
    ToolProfile* AddNew();
    void DeleteAll() { m_records.clear(); }
    // Deletes the record and closes the gap.
    void RemoveAt(int i) { m_records.erase(m_records.begin() + i); }

    int GetSize() const { return static_cast<int>(m_records.size()); }
    ToolProfile& operator[](int i) { return *m_records[static_cast<size_t>(i)]; }
    const ToolProfile& operator[](int i) const { return *m_records[static_cast<size_t>(i)]; }

private:
    std::vector<std::unique_ptr<ToolProfile>> m_records;
};
