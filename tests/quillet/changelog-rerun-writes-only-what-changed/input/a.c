/*
 *@@sourcefile a.c:
 *      the first file.
 *
 *@@added V0.9.1 (2025-03-04) [ann]
 *@@reviewed V0.9.2 (2025-05-01) [bob]: looks fine.
 */

/*
 *@@ Start:
 *      starts.
 *@@changed V0.9.1 (2025-02-01): faster start.
 *@@changed (2025-01-15) [ann]
 */

int Start(void)
{
    return 0;
}
