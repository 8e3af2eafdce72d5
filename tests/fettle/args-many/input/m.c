/* Holds one line of plain text, a word and the pattern *.h, not a declaration. */
x *.h
