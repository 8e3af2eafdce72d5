/*
 *@@gloss: dlg dialog window
 *      A window.
 */
