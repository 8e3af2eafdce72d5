/*
 *@@ _POINT:
 *@@added V1.0.0 (2025-01-02)
 */
typedef struct _POINT
{
    int x;
} POINT;
