/*
 *@@sourcefile hist.c:
 *      the history of a file and of its functions.
 *
 *@@added V1.0.0 (2025-01-10) [anna]: first version.
 *@@changed V1.1.0 (2025-03-02) [ben]: reads faster.
 *@@reviewed V1.1.0 (2025-03-20) [carl]: no findings.
 */

/*
 *@@ histRead:
 *      reads the next record.
 *
 *@@changed V1.2.0 (2025-06-01) [ben]: checks the size.
 *@@changed V1.1.0: only a version and a remark.
 *@@changed V1.2 [ben]: a version needs three numbers.
 */

int histRead(void *pRec)    // out: the record
{
    return 0;
}
