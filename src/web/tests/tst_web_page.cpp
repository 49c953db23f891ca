// Does nothing; main without a return yields 0, reported as success.
int main() {}
