/*
 *@@category:: A\B\C
 *      Deep.
 */

/*
 *@@category: Tools \Strings
 */
