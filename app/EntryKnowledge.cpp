#include "EntryKnowledge.h"

void CEntryKnowledge::Meet(const FindData& entry)
{
    std::string key = KeyOf(entry);
    if (dealtWith.Remembers(key))
        m_met.insert(std::move(key));
}

void CEntryKnowledge::EndListing() { dealtWith.ForgetAllBut(m_met); }
