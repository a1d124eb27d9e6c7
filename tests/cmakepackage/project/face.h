/* Holds one picture of two bytes as a plain array. */
const char out[1][2]={
{ 0x3c, 0x42 }
};
