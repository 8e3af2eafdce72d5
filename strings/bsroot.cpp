/*
 * Tests class membership by comparing record addresses, not names, so each class needs exactly one
 * record.
 */
#include "strings/bsroot.h"

const BSClassRecord BSRoot::tClass = { "BSRoot", nullptr };

BOOL bsRecordDerivesFrom(const BSClassRecord *pOwn, const BSClassRecord *pRecord)
{
    // A null pOwn or pRecord gives FALSE, since p is never null inside the loop.
    for (const BSClassRecord *p = pOwn; p; p = p->pParentClass)
        if (p == pRecord)
            return TRUE;
    return FALSE;
}

BOOL BSRoot::DerivesFrom(const BSClassRecord *pRecord) const
{
    return bsRecordDerivesFrom(QueryClassRecord(), pRecord);
}
