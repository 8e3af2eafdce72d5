#include "strings/bsroot.h"

const BSClassRecord BSRoot::tClass = { "BSRoot", nullptr };

BOOL BSRoot::DerivesFrom(const BSClassRecord *pRecord) const
{
    for (const BSClassRecord *p = _pClassRecord; p; p = p->pParentClass)
        if (p == pRecord)
            return TRUE;
    return FALSE;
}
