// Root of the string classes and of the documenter's entity classes.
//
// Every object carries a pointer to the static record of its own class; the
// records are chained to their parents, so "is this object an X or derived
// from X" is a walk along that chain.
#ifndef STRINGS_BSROOT_H
#define STRINGS_BSROOT_H

#include "lib/types.h"

// One static record per class: its name and its parent's record (null for
// the root). Records are constant-initialised and never change.
struct BSClassRecord
{
    const char *pcszClassName;
    const BSClassRecord *pParentClass;
};

// Inside a class body: declares the class's own record, tClass.
#define DECLARE_CLASS(Class) \
public: \
    static const BSClassRecord tClass

// In one .cpp file: defines the record of Class with Parent as its parent.
#define DEFINE_CLASS(Class, Parent) \
    const BSClassRecord Class::tClass = { #Class, &Parent::tClass }

// TRUE if the class of pOwn is pRecord's class or derives from it: the
// walk from pOwn along the parent links.
BOOL bsRecordDerivesFrom(const BSClassRecord *pOwn, const BSClassRecord *pRecord);

class BSRoot
{
public:
    static const BSClassRecord tClass;   // "BSRoot", no parent

    // Every constructor of a derived class passes its own record down here,
    // so an object's record is always that of its most-derived class.
    explicit BSRoot(const BSClassRecord *pClassRecord) : _pClassRecord(pClassRecord) {}
    BSRoot(const BSRoot &r) = default;
    BSRoot &operator=(const BSRoot &r) = default;
    virtual ~BSRoot() {}

    // TRUE if the object's class is pRecord's class or derives from it.
    BOOL DerivesFrom(const BSClassRecord *pRecord) const;
    BOOL DerivesFrom(const BSClassRecord &Record) const { return DerivesFrom(&Record); }
    // Same question, worded for type tests: p->IsA(QLTypedef::tClass).
    BOOL IsA(const BSClassRecord &Record) const { return DerivesFrom(&Record); }

    // The pcszClassName of the object's own record.
    const char *QueryClassName() const { return _pClassRecord->pcszClassName; }

private:
    const BSClassRecord *_pClassRecord;
};

#endif
