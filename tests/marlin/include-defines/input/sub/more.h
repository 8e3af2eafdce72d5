#define MORE "more"
