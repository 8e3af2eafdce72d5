/*
 *@@ Stop:
 *      stops.
 *@@added
 *@@changed V0.9.2 (2025-04-30) [bob]: &amp; more <fast>
 */

void Stop(int iCode)    // in: exit code
{
}
