// Root of the string classes and of the documenter's entity classes.
//
// Every class has a static record, chained to its parent's, and an object
// answers with the record of its own class (through its virtual table, so
// that no object spends a pointer on it); "is this object an X or derived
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

// Inside the body of a class derived from BSRoot: declares the class's own
// record, tClass, and answers with it for the class's objects.
#define DECLARE_CLASS(Class) \
public: \
    static const BSClassRecord tClass; \
    const BSClassRecord *QueryClassRecord() const override { return &tClass; }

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

    BSRoot() = default;
    BSRoot(const BSRoot &r) = default;
    BSRoot &operator=(const BSRoot &r) = default;
    virtual ~BSRoot() {}

    // The record of the object's most-derived class (each DECLARE_CLASS
    // overrides it). During a constructor or destructor it is that of the
    // class whose constructor or destructor runs, as with every virtual
    // function.
    virtual const BSClassRecord *QueryClassRecord() const { return &tClass; }

    // TRUE if the object's class is pRecord's class or derives from it.
    BOOL DerivesFrom(const BSClassRecord *pRecord) const;
    BOOL DerivesFrom(const BSClassRecord &Record) const { return DerivesFrom(&Record); }
    // Same question, worded for type tests: p->IsA(QLTypedef::tClass).
    BOOL IsA(const BSClassRecord &Record) const { return DerivesFrom(&Record); }

    // The pcszClassName of the object's own record.
    const char *QueryClassName() const { return QueryClassRecord()->pcszClassName; }
};

#endif
