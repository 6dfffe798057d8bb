// Generator of the sample pictures in examples/ (placeholder until the writer lands).
int main() { return 2; }
