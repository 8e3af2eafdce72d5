// Plain-text change log of the documenter (option -C): every change-log and
// review entry of the run, grouped by version, in the file CHANGELOG of the
// current directory.
#ifndef QUILLET_CHANGELOG_H
#define QUILLET_CHANGELOG_H

class QuilletRun;

// Writes CHANGELOG; a file that cannot be created is reported and the run
// goes on.
void WriteChangeLog(QuilletRun &run);

#endif
