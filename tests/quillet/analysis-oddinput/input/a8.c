/*@@gloss:*/
/*@@sourcefile @@header x*/
