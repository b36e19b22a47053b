// Linked with every object of one layer and nothing above it: the link fails when the layer uses
// a symbol that only a higher layer defines. It is never run.
int main() { return 0; }
