// One colour for the whole draw.
uniform vec4 materialColor;
varying vec4 vColor;

void main()
{
    vColor = materialColor;
    gl_Position = TransformPosition();
}
