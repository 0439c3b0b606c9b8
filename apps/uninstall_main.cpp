// The uninstaller's stand-in, which the install copies beside the player:
// it removes nothing yet and ends with 0, so that an install is complete.
int main() { return 0; }
