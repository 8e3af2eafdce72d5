/*
 *@@ Early:
 *      Parsed before the file comment, so it does not take over the
 *      file's "added" entry.
 *@@changed V1.0.1 (2024-06-02) [bert]: second fix
 *@@changed V1.0.0 (2024-06-01) [bert]: first fix
 */

void Early(void)
{
}

/*
 *@@sourcefile entries.c:
 *      Every field of an entry line, and every warning.
 *@@added V1.0.0 (99-12-31) [anna]: <first> & only
 *@@changed V1.0.1 (00-01-01)
 *@@reviewed V1.0.1 (2024-07-01) [carl [jr]]: ok, V2 (later) [x]
 *@@reviewed V1.0.1 [V9.9.9]
 *@@changed V1.0
 *@@changed (2024-13)
 *@@changed (2024-01-01 [me]
 *@@reviewed [nobody
 */

/*
 *@@ Late:
 *      Parsed after it. Tags in the middle of a line count:
 *      see @@changed V1.0.2: mid-line
 *@@added
 */

void Late(void)
{
}
