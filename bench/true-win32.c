/* A program that does nothing and ends with status 0: the commands of the
 * benchmark's command rows, so that what is measured is starting them. */
int main(void) { return 0; }
