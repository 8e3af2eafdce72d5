/*
 *@@sourcefile keys.c:
 *      the keyboard messages.
 */

/*
 *@@ KEY_MAX:
 *      the highest key code.
 */

#define KEY_MAX 0x7F

/*
 *@@ KEY_IS_DIGIT:
 *      tells whether a key code is a digit.
 */

#define KEY_IS_DIGIT(k) ((k) >= '0' && (k) <= '9')

int keyHandle(int msg)
{
    switch (msg)
    {
        /*
         *@@ WM_CHAR:
         *      a key was pressed.
         */

        case WM_CHAR:
            return 1;
    }
    return 0;
}
