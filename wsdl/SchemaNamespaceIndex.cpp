// SPDX-License-Identifier: Apache-2.0
#include "wsdl/SchemaNamespaceIndex.h"

#include "schema/SchemaParser.h"

#include <algorithm>

namespace Wsdl {

const std::vector<std::size_t>& SchemaNamespaceIndex::servers(const std::string& ns, const SchemaList& schemas,
                                                              RecordJournal& journal)
{
    // recordsIndexed_ holds one entry per indexed schema, so a size mismatch means the list has
    // grown since the last update.
    if (!current_ || recordsIndexed_.size() != schemas.size())
        update(schemas, journal);
    // A static empty list lets the reference returned for an unknown namespace outlive the call.
    static const std::vector<std::size_t> none;
    const std::vector<std::size_t>* found = byNamespace_.find(ns);
    return found != nullptr ? *found : none;
}

void SchemaNamespaceIndex::forget()
{
    current_ = false;
}

void SchemaNamespaceIndex::update(const SchemaList& schemas, RecordJournal& journal)
{
    const std::size_t indexed = recordsIndexed_.size();
    // Journal entries since the last read name schemas that gained records. Only those already
    // indexed are handled here, because new ones are indexed whole below.
    for (std::size_t r = journalRead_; r < journal.size(); ++r) {
        if (journal[r] < indexed)
            addRecords(*schemas[journal[r]], journal[r]);
    }
    recordsIndexed_.resize(schemas.size(), 0);
    for (std::size_t i = indexed; i < schemas.size(); ++i) {
        // From now on the schema writes its position to journal whenever it gains records, which
        // is how the next update finds it.
        schemas[i]->setRecordJournal(&journal, i);
        add(schemas[i]->getNamespace(), i);
        addRecords(*schemas[i], i);
    }
    journalRead_ = journal.size();
    current_ = true;
}

// One import record per namespace: only the schema's own may repeat.
void SchemaNamespaceIndex::addRecords(const Schema::SchemaParser& schema, std::size_t position)
{
    const auto& records = schema.getImports();
    // Resuming at the count noted last time adds each record once, even when a schema appears in
    // the journal several times.
    for (std::size_t r = recordsIndexed_[position]; r < records.size(); ++r) {
        // The schema's own namespace is skipped here because update has already filed it.
        if (records[r].ns != schema.getNamespace())
            add(records[r].ns, position);
    }
    recordsIndexed_[position] = records.size();
}

// Each list stays in list order: an older schema's new record goes in its place.
void SchemaNamespaceIndex::add(const std::string& ns, std::size_t position)
{
    std::vector<std::size_t>& positions = byNamespace_.of(ns);
    // Inserting at lower_bound keeps the list sorted: with {2, 5}, schema 3 gaining a record gives
    // {2, 3, 5}.
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

} // namespace Wsdl
