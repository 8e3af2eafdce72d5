/* @@category: A\B */

/*
 *@@category: A\B
 *      Not the description of B.
 */

/*
 *@@category: X
 *@@gloss:
 */
