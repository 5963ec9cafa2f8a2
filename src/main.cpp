// Program entry; the game is wired up here once the game screen exists.
int main() { return 0; }
