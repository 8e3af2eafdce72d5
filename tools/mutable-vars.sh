#!/bin/bash
# Lists the mutable variables of a program: its objects in .data, .bss,
# .tdata and .tbss (not .data.rel.ro, which is constant once relocated),
# without typeinfo, vtables, guard variables and the runtime's own.
#
# usage: tools/mutable-vars.sh BINARY   (count: ... | wc -l)
set -euo pipefail
objdump -t -C "$1" | awk '$0 ~ / (\.data|\.bss|\.tbss|\.tdata)\t/ && $0 ~ / O /' \
  | sed 's/.*\t[0-9a-f]* *//' \
  | grep -v -E '^\.hidden|typeinfo|vtable|guard variable|^__|^_IO_|^completed\.|^data_start|^_edata|^_end|^stderr|^stdout|^stdin|^std::nothrow|^DW\.ref|^_DYNAMIC|^_GLOBAL_OFFSET_TABLE_' \
  | sort
