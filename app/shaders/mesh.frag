#version 330 core
// One directional light plus ambient, or the plain colour for unlit surfaces.
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uTextured;  // skipping the sample saves fill time on software rasterisers
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;

out vec4 fragColor;

void main() {
  vec4 c = uColor;
  if (uTextured == 1) c *= texture(uTexture, vUv);
  if (uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
  }
  fragColor = c;
}
