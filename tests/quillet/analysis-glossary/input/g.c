/*
 *@@gloss: dlg dialog window
 *      A window.
 */

/*
 *@@gloss: 
 */

/*
 *@@gloss: single
 */

/*
 *@@gloss: word 
 */

/*
 *@@category: Misc
 *@@gloss:
 */

/* @@gloss: hwnd window handle */
