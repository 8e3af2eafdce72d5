/* only a plain comment */
int helper(void)
{
    return 0;
}
